#pragma once
// The promissory note: one note per receivable title listed under key 0 of the key list,
// with the due date and the amount in words, and the titles settled with it below.
#include <string>
#include <vector>

#include "framework/bases/U_Listagem.h"
#include "platform/data/Query.h"
#include "platform/report/DatasetPipeline.h"

class TF_RRelatorioNotaPromissoria : public TF_Relatorio_Default {
public:
    explicit TF_RRelatorioNotaPromissoria(ui::Component* owner);
    ~TF_RRelatorioNotaPromissoria() override;

    data::Query *Q_Nota, *Q_Titulos;
    report::Band *DetailBand1, *ColumnHeaderTitulos, *DetailTitulos;
    report::Report SubTitulos;

    // Reopens the notes and shows them in the preview.
    void Visualiza();
    // The notes laid out (reopens the query).
    report::Document Imprime();

    // A phrase, followed by filler, wrapped at the width and font of a line: its first two
    // lines, each followed by more filler.
    static std::vector<std::string> DuasLinhas(const std::string& frase, const report::Item& linha);

private:
    void DetailBand1BeforePrint();
    report::DatasetPipeline pipeline_, pipelineTitulos_;
    bool primeiraLinha_ = true;
};
