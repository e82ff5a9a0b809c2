#pragma once

#include "lookup/single_lookup.h"

class QPushButton;

namespace norva {

// The earlier single-selection lookup: "Contendo" heads its operator list, the search button
// sits in the search panel, and a search never accepts by itself.
class TF_PesquisaGlobal2 : public SingleLookupForm {
    Q_OBJECT

  public:
    explicit TF_PesquisaGlobal2(QWidget* parent = nullptr);
    ~TF_PesquisaGlobal2() override;

    QPushButton* B_Pesquisa;

    // As TF_PesquisaGlobal5::Open without an initial ordering; DefaultOperator counts in
    // this dialog's list (1 = "Contendo").
    db::Value Open(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator,
                   pgStyle Style);

  protected:
    void retranslateUi() override;
    void focusOnShow() override;
};

extern TF_PesquisaGlobal2* F_PesquisaGlobal2;

}  // namespace norva
