// The toolkit's widgets draw from the host resource tree: loading the toolkit
// loads the tree with it.
#include <QtGlobal>

// Q_INIT_RESOURCE names its function at global scope.
static int RegisterResourceTree()
{
    Q_INIT_RESOURCE(calyxdesk_resources);
    return 0;
}

static const int s_iResourceTree = RegisterResourceTree();
