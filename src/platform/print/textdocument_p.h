#pragma once
// How the help documents' Markdown is read: CommonMark with tables, and nothing more. Tildes,
// underscores inside words, angle brackets and bare addresses stay the text they are.

#include <string>

class QTextDocument;

namespace owl {

void SetDocumentMarkdown(QTextDocument& document, const std::string& markdown);

}  // namespace owl
