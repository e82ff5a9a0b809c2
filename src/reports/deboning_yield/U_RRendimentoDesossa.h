#pragma once

#include "output/C_Print_Form5.h"

namespace norva {

// The deboning-yield report window. For now the report-parameter base with its caption; the
// filters, queries and layout join it.
class TF_RRendimentoDesossa : public TF_Print_Form5 {
    Q_OBJECT

  public:
    explicit TF_RRendimentoDesossa(QWidget* parent = nullptr);
    ~TF_RRendimentoDesossa() override;
};

}  // namespace norva
