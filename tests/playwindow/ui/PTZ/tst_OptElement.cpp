// The capability option element: "opt" and "attri" read from one XML element.

#include "ui/PTZ/OptElement.h"

#include <libxml/parser.h>

#include <QtTest>

#include <memory>

using Strings = std::vector<std::string>;
// Both declarations are needed for the std::string and Strings columns of the data table, since
// QVariant knows neither type by itself.
Q_DECLARE_METATYPE(Strings)
Q_DECLARE_METATYPE(std::string)

namespace {

using XmlDoc = std::unique_ptr<xmlDoc, void (*)(xmlDoc*)>;

// The returned pointer owns the document and frees it with xmlFreeDoc. Text that cannot be parsed
// gives a null pointer, so callers check it before asking for the root element. Network access is
// switched off for the parser.
XmlDoc Parse(const std::string& xml)
{
    return XmlDoc(xmlReadMemory(xml.data(), int(xml.size()), "element.xml", nullptr, XML_PARSE_NONET), xmlFreeDoc);
}

} // namespace

// Builds elements from small XML texts and checks the two lists and the valid flag, then calls the
// static helpers SplitString and ToStdString directly.
class TestOptElement : public QObject
{
    Q_OBJECT

private slots:
    void readsOptAndAttri_data();
    void readsOptAndAttri();
    void nullNodeStaysEmpty();
    void splitStringIsGenericAndClears();
    void toStdStringTakesTheWholeText();
};

// Each piece between commas is read the way a stream reads a word: leading blanks are skipped and
// the next blank ends it. valid is expected when at least one of the two lists gets an entry.
void TestOptElement::readsOptAndAttri_data()
{
    QTest::addColumn<std::string>("xml");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<Strings>("opt");
    QTest::addColumn<Strings>("attri");

    QTest::newRow("two options") << std::string(R"(<E opt="delete,deleteAll"/>)") << true
                                 << Strings{"delete", "deleteAll"} << Strings{};
    QTest::newRow("empty pieces skipped") << std::string(R"(<E opt=",delete,,deleteAll,"/>)") << true
                                          << Strings{"delete", "deleteAll"} << Strings{};
    QTest::newRow("a piece is cut at its first blank") << std::string(R"(<E opt="two words,x"/>)") << true
                                                       << Strings{"two", "x"} << Strings{};
    QTest::newRow("leading blanks skipped") << std::string(R"(<E opt="  auto, manual"/>)") << true
                                            << Strings{"auto", "manual"} << Strings{};
    // A piece of blanks differs from a piece of no characters: ", ," gives an empty entry, while
    // ",," gives none.
    QTest::newRow("a piece of blanks is an empty entry") << std::string(R"(<E opt="a, ,b"/>)") << true
                                                        << Strings{"a", "", "b"} << Strings{};
    // The word is kept as text; it does not make the element invalid.
    QTest::newRow("single false") << std::string(R"(<E opt="false"/>)") << true << Strings{"false"} << Strings{};
    QTest::newRow("attri only") << std::string(R"(<E attri="readonly"/>)") << true << Strings{}
                                << Strings{"readonly"};
    QTest::newRow("both") << std::string(R"(<E opt="1,2" attri="x,y"/>)") << true << Strings{"1", "2"}
                          << Strings{"x", "y"};
    QTest::newRow("empty opt, attri set") << std::string(R"(<E opt="" attri="x"/>)") << true << Strings{}
                                          << Strings{"x"};
    // An attribute that yields nothing must not undo the validity won by the other one.
    QTest::newRow("opt set, empty attri keeps valid") << std::string(R"(<E opt="on" attri=",,"/>)") << true
                                                      << Strings{"on"} << Strings{};
    QTest::newRow("only commas") << std::string(R"(<E opt=",,,"/>)") << false << Strings{} << Strings{};
    QTest::newRow("neither attribute") << std::string(R"(<E other="a,b"/>)") << false << Strings{} << Strings{};
    // The parser resolves the entity before the value is split, so the & is an ordinary character
    // of the first piece.
    QTest::newRow("entity in the value") << std::string(R"(<E opt="a&amp;b,c"/>)") << true << Strings{"a&b", "c"}
                                         << Strings{};
}

void TestOptElement::readsOptAndAttri()
{
    QFETCH(std::string, xml);
    QFETCH(bool, valid);
    QFETCH(Strings, opt);
    QFETCH(Strings, attri);

    XmlDoc doc = Parse(xml);
    QVERIFY(doc);
    // The root node belongs to the document, so doc has to stay alive while the element reads it.
    const Featrix::OptElement<std::string> element(xmlDocGetRootElement(doc.get()));
    QCOMPARE(element.valid, valid);
    QCOMPARE(element.opt, opt);
    QCOMPARE(element.attri, attri);
}

// Null is accepted by the constructor and by a later ReadXmlNode alike, and leaves the element
// invalid.
void TestOptElement::nullNodeStaysEmpty()
{
    Featrix::OptElement<std::string> element(nullptr);
    QVERIFY(!element.valid);
    QVERIFY(element.opt.empty());
    QVERIFY(element.attri.empty());
    element.ReadXmlNode(nullptr);
    QVERIFY(!element.valid);
}

void TestOptElement::splitStringIsGenericAndClears()
{
    std::vector<int> numbers{7, 8, 9};
    // The old 7, 8, 9 are replaced, not added to. The empty piece is skipped, and "x" is not a
    // number, so it becomes 0 instead of being dropped.
    Featrix::OptElement<int>::SplitString(numbers, "1,,2,x", ',');
    QCOMPARE(numbers, (std::vector<int>{1, 2, 0}));
    // An empty text must clear the list as well, or the results of an earlier call would remain.
    Featrix::OptElement<int>::SplitString(numbers, "", ',');
    QVERIFY(numbers.empty());

    Strings words{"old"};
    Featrix::OptElement<std::string>::SplitString(words, "a;b", ';');
    QCOMPARE(words, (Strings{"a", "b"}));

    XmlDoc doc = Parse(R"(<E opt="10,20"/>)");
    // Runs the whole path for a type other than std::string, from the attribute to converted
    // numbers.
    const Featrix::OptElement<int> element(xmlDocGetRootElement(doc.get()));
    QVERIFY(element.valid);
    QCOMPARE(element.opt, (std::vector<int>{10, 20}));
}

// The conversion neither splits at commas nor stops at blanks; that happens in SplitString alone.
// A null pointer gives an empty string.
void TestOptElement::toStdStringTakesTheWholeText()
{
    const xmlChar text[] = "with blanks, and commas";
    QCOMPARE(Featrix::OptElement<std::string>::ToStdString(text), std::string("with blanks, and commas"));
    QCOMPARE(Featrix::OptElement<std::string>::ToStdString(nullptr), std::string());
}

QTEST_GUILESS_MAIN(TestOptElement)
#include "tst_OptElement.moc"
