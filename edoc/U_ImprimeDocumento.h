#pragma once
// Document templates: the user picks a template, fills its parameters and previews or
// prints it. Word-processor templates are merged record by record ("<<COLUNA>>" tags)
// into copies shown or printed by the office program; list parameters reach the
// template's SQL through KALDO.CLAUSULA_IN under their ORDEM.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/bases/U_Print_Form.h"
#include "platform/data/DataSource.h"
#include "platform/data/Query.h"

class TF_ImprimeDocumento : public TF_Print_Form5 {
public:
    using Parametros = std::vector<std::pair<std::string, data::Value>>;

    explicit TF_ImprimeDocumento(ui::Component* owner);
    ~TF_ImprimeDocumento() override;

    ui::Label* Label1;
    ui::Edit* edtDocumento;
    ui::Button* btnDocumento;
    ui::Label* lblDocumento;
    ui::GroupBox* gbParametros;
    data::Query *qryParametros, *Q_Reports;

    std::string NovoDocumento, AntigoDocumento;
    std::filesystem::path DiretorioTemp;
    // The merged copies of the last run, one per record.
    std::vector<std::filesystem::path> DocOpenOffice;
    // Run for another window's list: office templates print on the current printer, one copy,
    // without the print dialog, and the run ends without its closing message.
    bool ImpressaoDireta = false;
    // No parameter panel: the template's query parameters are neither typed nor defaulted.
    bool SemParametros = false;
    // The name under which the office template is written to the temporary folder; empty:
    // the template's own.
    std::string NomeArquivo;

    // Another window's preview or print of a template without showing this one; Sender is
    // B_Visualiza or B_Imprime. Items naming no parameter control are ignored.
    void VisualizaDocumentoSemTela(double ID, const Parametros& Params, ui::Component* Sender);
    void ImprimeDocumentoSemTela(double ID, const Parametros& Params, ui::Component* Sender);

    void FormCreate();
    void FormClose();
    void btnDocumentoClick();
    void edtDocumentoEnter() { NovoDocumento.clear(); }
    void edtDocumentoChange() { NovoDocumento = edtDocumento->text(); }
    void edtDocumentoKeyDown(int& key);
    void edtDocumentoExit();
    void gbParametrosEnter();
    void B_VisualizaClick(ui::Component* Sender);

    // The data query of that name (without "RBqry_") while a run has it; nullptr otherwise.
    data::Query* consulta(const std::string& nome) const;

private:
    void CriaParametros();
    void LimpaParametros();
    void CriaConsultas(const std::string& tipo, double id);
    void AplicaParametros(double id);
    void LiberaConsultas(double id);
    void MesclaDocumento(const std::filesystem::path& modelo);
    std::string VerificaSoftware();
    void FechaOffice();
    void executaOffice(ui::Component* Sender);
    void executaRelatorio(ui::Component* Sender);
    std::string ComandoPesquisa(const std::string& parametro);
    void PesquisaDescricaoClick(ui::Button* botao);
    void PesquisaDescricaoExit(ui::Control* controle);
    void PesquisaListaClick(ui::Button* botao);
    void PesquisaKeyDown(ui::Control* controle, int& key);
    void semTela(double ID, const Parametros& Params, ui::Component* Sender);
    double idDocumento() const;

    struct Consulta {
        std::unique_ptr<data::Query> qry;
        std::unique_ptr<data::DataSource> ds;
    };
    std::map<std::string, Consulta> consultas_;   // by upper-case NOME
    bool documentosVisiveis_ = false;
};
