#pragma once

#include "records/result.h"

class QPdfDocument;
class QPrinter;

// Puts the pages of a PDF on a printer, each page scaled to the printable area of the paper.
namespace PagePrinting {

// The paper of the printer set to the size of the document's first page, without margins, so a
// slip prints at its own size unless the user picks other paper.
void matchPaper(QPrinter &printer, const QPdfDocument &document);

// Prints the pages of the printer's page range, or all of them.
Result<void> printPages(QPdfDocument &document, QPrinter &printer);

} // namespace PagePrinting
