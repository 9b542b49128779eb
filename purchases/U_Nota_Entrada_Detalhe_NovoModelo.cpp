// The header's fiscal document model and series: the model edit's exit (transport tab,
// access key, SEFAZ panel, CT-e carrier), the model's default species and series and the
// series formatting.
#include "framework/routines/Consulta.h"
#include "platform/data/Field.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/Driver.h"
#include "purchases/CamposJanela.h"
#include "purchases/U_Nota_Entrada_Detalhe_Novo.h"
#include "purchases/U_Nota_Entrada_NovoInterno.h"

using data::Value;

namespace {

bool transporte(const std::string& modelo) { return modelo == "57" || modelo == "63" || modelo == "67"; }

std::string comoTexto(const Value& v) { return v.isNull() ? std::string() : data::valueAsString(v); }

} // namespace

void TF_Nota_Entrada_Detalhe_Novo::criaModelo() {
    Q_EspecieSerie = nota_entrada::consulta(
        *this, "Q_EspecieSerie",
        {"/*PRG #1754*/ SELECT ESPECIE_PADRAO, SERIE_PADRAO, FORMATO_SERIE,",
         // a default such as "U" is no number: it is converted only when there is a format
         "       CASE WHEN FORMATO_SERIE IS NOT NULL",
         "            THEN LTRIM(TO_CHAR(TO_NUMBER(SERIE_PADRAO), FORMATO_SERIE)) END SERIE_FORMATADA",
         "  FROM KALDO_FIS.MODELO_DOCUMENTO_EFD WHERE CODIGO_MODELO = :CODIGO"});
    Q_EspecieSerie->beforeOpen = [this](data::Dataset& q) { Q_EspecieSerieBeforeOpen(q); };
    DBEdtModeloDocumento->onExit = [this] { DBEdtModeloDocumentoExit(); };
    DBEdit3->onExit = [this] { DBEdit3Exit(); };
}

void TF_Nota_Entrada_Detalhe_Novo::Q_EspecieSerieBeforeOpen(data::Dataset&) {
    Q_EspecieSerie->paramByName("CODIGO").setValue(campo("CODIGO_MODELO_DOCUMENTO"));
}

void TF_Nota_Entrada_Detalhe_Novo::DBEdtModeloDocumentoExit() {
    data::Query& n = nota();
    std::string codigo = texto("CODIGO_MODELO_DOCUMENTO");
    if (!codigo.empty()) {
        auto m = U_KALDO::detail::abre({"/*PRG #1754*/ SELECT DESCRICAO, ID_MODELO_DOCUMENTO_EFD",
                                        "  FROM KALDO_FIS.MODELO_DOCUMENTO_EFD WHERE CODIGO_MODELO = :codigo"},
                                       {{"codigo", Value(codigo)}});
        if (m->isEmpty()) {
            n.fieldByName("DESCRICAO_MODELO_DOCUMENTO").setString("");
            n.fieldByName("ID_MODELO_DOCUMENTO_EFD").clear();
            ui::messageDlg("Modelo do Documento inválido ou não cadastrado!", ui::MsgType::Warning, ui::Buttons_OK);
            if (DBEdtModeloDocumento->canFocus()) DBEdtModeloDocumento->setFocus();
            throw rtl::Abort();
        }
        n.fieldByName("DESCRICAO_MODELO_DOCUMENTO").setValue(m->fieldByName("DESCRICAO").value());
        n.fieldByName("ID_MODELO_DOCUMENTO_EFD").setValue(m->fieldByName("ID_MODELO_DOCUMENTO_EFD").value());
        ExibeAbaEnergia();
        std::string anterior = comoTexto(v_codigo_modelo_documento_old);
        if (codigo != anterior) {
            if (!transporte(codigo) && NFeEstorno != 1) {
                tbsTransporte->setTabVisible(false);
                // the stored modality goes with its code, or the save would keep it
                if (transporte(anterior))
                    limpa({"TIPO_FRETE", "CODIGO_MODALIDADE_TRANSPORTE", "DESCRICAO_MODALIDADE_TRANSP",
                           "ID_MODALIDADE_TRANSPORTE"});
            } else {
                tbsTransporte->setTabVisible(true);
                HabilitaTransporte();   // the category's default modalities
            }
            exibePageControlInferior();
        }
        SugereTransportadoraCTe();
        v_codigo_modelo_documento_old = campo("CODIGO_MODELO_DOCUMENTO");
    } else {
        n.fieldByName("DESCRICAO_MODELO_DOCUMENTO").setString("");
        n.fieldByName("ID_MODELO_DOCUMENTO_EFD").clear();
    }
    ExibeChaveAcesso();
    ExibeConsultaSefaz();
    if (PnConsultaChaveAcesso->visible()) {
        v_ChaveAcessoNfe.clear();   // the key is consulted again
        ErroChaveAcessoSefaz_ = "N";
        DBEdit_ChaveAcessoNFeExit();
    }
    if (codigo != "55") ErroChaveAcessoSefaz_ = "N";
}

void TF_Nota_Entrada_Detalhe_Novo::DBEdit3Exit() {
    // the format of the model last loaded by the show or the category
    if (!Q_EspecieSerie->active() || Q_EspecieSerie->isEmpty()) return;
    Value formato = Q_EspecieSerie->fieldByName("FORMATO_SERIE").value();
    std::string serie = DBEdit3->text();
    if (formato.isNull() || serie.empty()) return;
    Value formatada = U_KALDO::detail::valor({"/*PRG #1754*/ SELECT LTRIM(TO_CHAR(TO_NUMBER(:serie), :formato)) FROM DUAL"},
                                             {{"serie", Value(serie)}, {"formato", formato}});
    DBEdit3->setText(comoTexto(formatada));
    nota().fieldByName("SERIE").setValue(formatada);
}

void TF_Nota_Entrada_Detalhe_Novo::aplicaEspecieSerieModelo(bool inserindo) {
    nota_entrada::reabre(*Q_EspecieSerie);
    if (Q_EspecieSerie->isEmpty()) return;
    data::Query& n = nota();
    const data::Dataset& m = *Q_EspecieSerie;
    if (!m.fieldByName("SERIE_PADRAO").isNull()) n.fieldByName("SERIE").setValue(m.fieldByName("SERIE_PADRAO").value());
    if (inserindo && !m.fieldByName("ESPECIE_PADRAO").isNull())
        n.fieldByName("ESPECIE").setValue(m.fieldByName("ESPECIE_PADRAO").value());
    if (!m.fieldByName("FORMATO_SERIE").isNull() && !m.fieldByName("SERIE_PADRAO").isNull())
        n.fieldByName("SERIE").setValue(m.fieldByName("SERIE_FORMATADA").value());
}
