#pragma once
// The NF-e TXT layout for an outside NF-e emitter: a small progress window whose one
// operation writes invoices of one kind as blocks of pipe-separated records, keeps each
// block per invoice in the database and writes all of them into one text file in the
// company's NF-e folder (emitter type 2); or, for an emitter that reads the database
// (type 1), gathers the NF-e ids for the conference report and offers the emitter's page.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/data/MemTable.h"
#include "platform/data/Query.h"
#include "platform/report/DatasetPipeline.h"
#include "platform/report/Report.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/ui/Grid.h"

// The invoice sequences of one run, indexed from 1: 200 is the capacity of one call.
using TNronf = std::array<int, 201>;
// The invoices left out of a run: sequence, "Nota: ...", "Série: ...", "Destinatário: ...".
using TMnota = std::vector<std::array<std::string, 4>>;

// The list of requested invoices for which no block could be built.
class TF_NFe_Msg : public ui::Form {
public:
    explicit TF_NFe_Msg(ui::Component* owner);

    ui::Panel* Panel_Dica;
    ui::Memo* MemoDica;
    ui::Grid* StringGrid1;
    ui::Button *BitBtn_Ok, *BitBtn_Dica;
    data::MemTable Linhas;

    void FormShow();
    void BitBtn_OkClick() { close(); }
    void BitBtn_DicaClick();
    // Fills the grid with elements 2 to 4 of the first `mtx_linha` rows of the matrix.
    void preencher_grid(const TMnota& mtx_nota, short mtx_linha);
};

class TF_NFe : public ui::Form {
public:
    explicit TF_NFe(ui::Component* owner);
    ~TF_NFe() override;

    // Writes the first `count` invoices of `nronf` of the kind `tpnf` ("F", "A", "DE", "DS",
    // "FE", "ES", "EC"); `nfini` imposes the first note number in homologation (-1 none);
    // `funcaoEmissor` 1 runs interactively (window, conference report, transmission).
    void gerarNFe(const TNronf& nronf, int count, const std::string& tpnf, double nfini, int funcaoEmissor);

    ui::ProgressBar* GaugeProgressao;
    ui::Label *lblBuscandoNFs, *lblMontandoNFe, *lblGravandoNFe;
    data::Query *Q_NF, *Q_NFItem, *Q_NF_Referenciadas, *Q_infCpl, *Q_TotalNFP, *Q_NPR, *Q_Titulo;
    data::Query *Q_Relatorio, *Q_RelatorioFatura, *Q_RelatorioItens;
    // The file of the last run (empty when none was written).
    std::string arquivoGerado;

    // The conference report of the NF-e under key 2, and its events.
    report::Report& Relatorio() { return *relatorio_; }
    void RelatorioBeforePrint();
    void ppGroupHeaderBand2BeforePrint();
    void ppDetailBand2BeforePrint();

private:
    struct Tipo;
    static const Tipo& tipo(const std::string& tpnf);
    void fase(ui::Label* atual, ui::Label* anterior);
    std::string bloco(const Tipo& t, const std::string& numero, std::string complemento);
    void gravarTexto(const Tipo& t, double sequencia, const std::string& texto);
    void criaRelatorio();

    std::unique_ptr<report::DatasetPipeline> pipeline_, pipelineItens_, pipelineFaturas_;
    std::unique_ptr<report::Report> relatorio_, itens_, faturas_;
};

// The window of the run in progress.
extern TF_NFe* F_NFe;
