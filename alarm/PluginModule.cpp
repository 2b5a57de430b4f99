// The module's own translation unit; the plug-in class and its Qt entry points
// come from the alarm library, linked whole.
