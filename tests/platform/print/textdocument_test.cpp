// The help documents' Markdown: what it marks is laid out, and nothing else is read as a mark.
#include <gtest/gtest.h>

#include <QTextBlock>
#include <QTextDocument>
#include <QTextTable>

#include <string>

#include "platform/print/textdocument_p.h"

namespace {

// Whether any run of the document's text is drawn with this property.
template <class Test>
bool AnyFragment(const QTextDocument& document, Test test) {
    // Each block yields its runs through an iterator of its own, hence the two loops. The search
    // ends at the first run that passes, and a document without runs gives false.
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (test(it.fragment().charFormat())) return true;
    return false;
}

}  // namespace

TEST(HelpMarkdown, SignsThatAreTextStayText) {
    const struct {
        const char* markdown;
        const char* text;
    } cases[] = {
        {R"(kept with "~" before the extension (for example "song.~ztw").)",
         R"(kept with "~" before the extension (for example "song.~ztw").)"},
        {"~~two~~ and ~one~", "~~two~~ and ~one~"},
        {"the <b>tag</b> and <stave>", "the <b>tag</b> and <stave>"},
        {"see www.example.org", "see www.example.org"},
        {"zt_make_docs and _word_", "zt_make_docs and word"},
    };
    for (const auto& c : cases) {
        QTextDocument document;
        owl::SetDocumentMarkdown(document, c.markdown);
        // The text shows which signs were consumed: the underscores around "word" are emphasis and
        // vanish, while those inside zt_make_docs stay.
        EXPECT_EQ(document.toPlainText().trimmed().toStdString(), c.text) << c.markdown;
        EXPECT_FALSE(AnyFragment(document, [](const QTextCharFormat& f) { return f.fontStrikeOut(); })) << c.markdown;
        EXPECT_FALSE(AnyFragment(document, [](const QTextCharFormat& f) { return f.fontUnderline(); })) << c.markdown;
        // A web address turned into a link would keep the same plain text, so only the character
        // format can tell that it was left alone.
        EXPECT_FALSE(AnyFragment(document, [](const QTextCharFormat& f) { return f.isAnchor(); })) << c.markdown;
    }
}

TEST(HelpMarkdown, HeadingsEmphasisAndTablesAreLaidOut) {
    QTextDocument document;
    owl::SetDocumentMarkdown(document, "# Title\n\nSome **bold** words.\n\n| Key | Command |\n|---|---|\n| F1 | help |\n");
    EXPECT_EQ(document.begin().blockFormat().headingLevel(), 1);
    EXPECT_TRUE(AnyFragment(document, [](const QTextCharFormat& f) { return f.fontWeight() >= QFont::Bold; }));
    bool table = false;
    // A table is a frame nested in the root frame. The cast gives null for another kind of frame,
    // and the "or" keeps an earlier hit.
    for (QTextFrame* frame : document.rootFrame()->childFrames()) table = table || qobject_cast<QTextTable*>(frame);
    EXPECT_TRUE(table);
}
