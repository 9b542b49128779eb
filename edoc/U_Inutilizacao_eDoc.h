#pragma once
// "Inutilização": voids a range of NF-e (or NFS-e) numbers of the current company at the
// tax authority through the e-document manager and records each voiding it confirms.
#include <string>

#include "framework/bases/U_DetailGrid.h"
#include "platform/data/DataSource.h"
#include "platform/data/Query.h"
#include "platform/data/UpdateSql.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Grid.h"

class TF_Inutilizacao_eDoc : public TF_DetailGrid5 {
public:
    explicit TF_Inutilizacao_eDoc(ui::Component* owner);

    ui::Edit *edtSerie, *edtNumeroInicial, *edtNumeroFinal;
    ui::Memo* memoMotivo;
    ui::ComboBox* cmbOperacao;
    ui::Grid* cxGridInutilizacao;
    data::Query *Q_inutilizacaoEdoc, *Q_Inutilizacoes, *Q_ParametrosInutilizacao;
    data::UpdateSql* UPD_inutilizacaoEdoc;
    data::DataSource* DS_Inutilizacoes;

    // 0 NF-e, any other value NFS-e.
    void setarTipoInutilizacao(double pnota_servico_eletronica);
    const std::string& protocolo() const { return protocolo_; }
    const std::string& retorno() const { return retorno_; }

    void FormShow();
    void B_GravaClick();
    void inutiliza();
    void enviarInutilizacao(const std::string& inicio, const std::string& fim, const std::string& serie,
                            const std::string& motivo, double empresa);

private:
    void reabreLista();
    double tipo_ = 0;
    std::string protocolo_, retorno_;
};
