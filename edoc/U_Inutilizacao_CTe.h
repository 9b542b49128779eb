/*
 * Declares the window, whose controls and queries are pointers filled during construction and
 * whose private fields carry the state between events. Choosing a company or an emitter updates
 * that state and reopens the list. Saving runs inutiliza and then enviarInutilizacao, and the
 * accessors give the last answer.
 */
#pragma once
// "Inutilização CTe": voids a range of CT-e numbers of an emitting carrier through the
// e-document manager and records each voiding it confirms.
#include <string>

#include "framework/bases/U_DetailGrid.h"
#include "platform/data/DataSource.h"
#include "platform/data/Query.h"
#include "platform/data/UpdateSql.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DbControls.h"
#include "platform/ui/Grid.h"

class TF_Inutilizacao_CTe : public TF_DetailGrid5 {
public:
    explicit TF_Inutilizacao_CTe(ui::Component* owner);

    ui::ComboBox* DBLookupComboBox1;   // the company
    ui::Edit *edtEmitente, *edtSerie, *edtNumeroInicial, *edtNumeroFinal;
    ui::Label* lblNomeEmitente;
    ui::Button* sbEmitente;
    ui::Memo* memoMotivo;
    ui::Grid* cxGridInutilizacao;
    data::Query *Q_inutilizacaoCTe, *Q_Inutilizacoes, *Q_Empresas, *Q_BuscaEntidade, *Q_ParametrosInutilizacao;
    data::UpdateSql* UPD_inutilizacaoCTe;
    data::DataSource* DS_Inutilizacoes;

    const std::string& protocolo() const { return protocolo_; }
    const std::string& retorno() const { return retorno_; }
    double emitenteDefault() const { return emitenteDefault_; }
    double emitente() const { return idEmitente_; }
    double empresa() const;

    void FormShow();
    void B_GravaClick();
    void DBLookupComboBox1CloseUp();
    void setarEmitenteDefault();
    void sbEmitenteClick();
    void edtEmitenteExit();
    void atualizaGrid();
    void inutiliza();
    void enviarInutilizacao(const std::string& inicio, const std::string& fim, const std::string& serie,
                            const std::string& motivo, double empresa);
    // Exists and does nothing.
    void gerenciaChamadaInutilizacao(double, double) {}

private:
    std::string protocolo_, retorno_;
    // Carrier with the chosen company's tax number; 0 if there is none, and the recorded row then
    // has an empty company.
    double emitenteDefault_ = 0;
    // Entity id used by list and request; 0 until one is found and after an unknown code.
    double idEmitente_ = 0;
};
