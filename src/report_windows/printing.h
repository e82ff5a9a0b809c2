#pragma once

#include "report_engine/document.h"

class QPrinter;
class QWidget;

namespace norva::report_windows {

// Prints on a set-up printer (the page range it holds is honoured); raises EngineError when
// the printer cannot start.
void printDocument(const engine::Document& document, QPrinter& printer);

// Shows the print dialog first, through the modal hook; false when the user cancelled it.
bool printWithDialog(const engine::Document& document, QWidget* parent = nullptr);

}  // namespace norva::report_windows
