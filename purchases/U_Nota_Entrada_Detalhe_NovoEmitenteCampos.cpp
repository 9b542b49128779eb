// The issuer's placeholders ("Código", "CNPJ" over the empty issuer edits), what the
// supplier's country and entity type set on the header, and the carrier a CT-e proposes
// from its issuer.
#include "framework/routines/Consulta.h"
#include "platform/data/Field.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"
#include "platform/ui/Driver.h"
#include "purchases/CamposJanela.h"
#include "purchases/U_Nota_Entrada_Detalhe_Novo.h"
#include "purchases/U_Nota_Entrada_Novo.h"

using data::Value;
using purchases::editando;
using U_KALDO::detail::abre;

namespace {

// An edit not bound to a field counts as empty, and so does text made only of spaces.
bool vazio(const ui::DbEdit* e) {
    data::Field* f = e->field();
    return !f || f->isNull() || rtl::trim(f->asString()).empty();
}

// Trims as well, so null, empty and all-space codes compare as the same empty text.
std::string comoTexto(const Value& v) { return v.isNull() ? std::string() : rtl::trim(data::valueAsString(v)); }

} // namespace

// The placeholders are real edits lying over the data edits, read-only and out of the tab order.
// Entering one hides it and hands the focus to the data edit below, so nothing is typed into them.
void TF_Nota_Entrada_Detalhe_Novo::criaCamposTransparentes() {
    edtCodTransparente = create<ui::Edit>("edtCodTransparente", pnTopoEsquerdo, "Código");
    edtCNPJTransparente = create<ui::Edit>("edtCNPJTransparente", pnTopoEsquerdo, "CNPJ");
    for (ui::Edit* e : {edtCodTransparente, edtCNPJTransparente}) {
        e->setReadOnly(true);
        e->setTabStop(false);
        e->setFontColor(ui::clGrayText);
        e->onExit = [this] { edtCodTransparenteExit(); };
    }
    edtCodTransparente->onEnter = [this] { edtCodTransparenteEnter(); };
    edtCNPJTransparente->onEnter = [this] { edtCNPJTransparenteEnter(); };
}

// A placeholder in front shows; sent to the back it hides and its data edit is what shows.
void TF_Nota_Entrada_Detalhe_Novo::ExibeCamposTransparentes() { exibeCamposTransparentes(nullptr); }

// Both placeholders show or hide together, and only when code and CNPJ are both empty and neither
// is being edited: a filled code with a blank CNPJ hides both. The control in saindo counts as
// unfocused; null means that none is being left.
void TF_Nota_Entrada_Detalhe_Novo::exibeCamposTransparentes(const ui::Control* saindo) {
    auto focado = [saindo](const ui::DbEdit* e) { return e != saindo && e->focused(); };
    if (edtCodTransparente) {
        bool frente = vazio(DBEdit1) && vazio(DBEdtCNPJPessoa) && !focado(DBEdit1) && !focado(DBEdtCNPJPessoa);
        edtCodTransparente->setVisible(frente);
        edtCNPJTransparente->setVisible(frente);
    }
    // Runs even when the placeholders don't exist yet, so each refresh also queries the issuer's
    // properties and sets the property row.
    VerificaPropriedadeEmitente();
}

void TF_Nota_Entrada_Detalhe_Novo::edtCodTransparenteEnter() {
    edtCodTransparente->setVisible(false);
    if (DBEdit1->canFocus()) DBEdit1->setFocus();
}

void TF_Nota_Entrada_Detalhe_Novo::edtCNPJTransparenteEnter() {
    edtCNPJTransparente->setVisible(false);
    if (DBEdtCNPJPessoa->canFocus()) DBEdtCNPJPessoa->setFocus();
}

void TF_Nota_Entrada_Detalhe_Novo::edtCodTransparenteExit() { ExibeCamposTransparentes(); }

// One query brings the country, the entity type and a property id for the supplier just loaded.
// When it returns no row, the property row is hidden, the plate mask removed, and the supplier
// treated as not foreign.
void TF_Nota_Entrada_Detalhe_Novo::aplicaDadosFornecedor() {
    auto q = abre({"/*PRG# 1754*/ SELECT PA.CODIGO_PAIS, E.TIPO_ENTIDADE, MAX(P.ID_PROPRIEDADE_RURAL) ID_PROPRIEDADE_RURAL",
                   "  FROM KALDO_MAT.FORNECEDOR F",
                   "  JOIN KALDO_VEN.ENTIDADE E ON E.ID_ENTIDADE = F.ID_ENTIDADE",
                   "  LEFT JOIN KALDO_FIS.PAIS PA ON PA.CODIGO_PAIS = E.ID_PAIS",
                   "  LEFT JOIN KALDO_VEN.V_PROPRIEDADE_RURAL P ON P.ID_ENTIDADE = F.ID_ENTIDADE",
                   " WHERE F.CODIGO_FORNECEDOR = :codigo",
                   " GROUP BY PA.CODIGO_PAIS, E.TIPO_ENTIDADE"},
                  {{"codigo", campo("CODIGO_FORNECEDOR")}});
    ExibePropriedadeRural(!q->isEmpty() && !q->fieldByName("ID_PROPRIEDADE_RURAL").isNull());
    // A missing or non-numeric country reads as 0 and so gets no plate mask; only code 55 gets it.
    bool brasil = !q->isEmpty() && rtl::strToIntDef(comoTexto(q->fieldByName("CODIGO_PAIS").value()), 0) == 55;
    if (data::Field* placa = nota().findField("PLACA_VEICULO")) placa->setEditMask(brasil ? "LLL 0A00" : "");
    // A foreign supplier's invoice number follows its own pattern, so the company's mask is left
    // out. For the others it comes from the browser window's parameter query, which may be null,
    // closed or empty.
    bool estrangeiro = !q->isEmpty() && comoTexto(q->fieldByName("TIPO_ENTIDADE").value()) == "E";
    std::string mascara;
    data::Query* parametros = browser_.Q_NotaEntradaParametro;
    if (!estrangeiro && parametros && parametros->active() && !parametros->isEmpty())
        mascara = comoTexto(parametros->fieldByName("MASCARA_NUMERO_DOCUMENTO").value());
    if (data::Field* numero = nota().findField("NOTA_ENTRADA")) {
        // The mask is set even when empty, which removes the one left by the previously loaded
        // supplier.
        numero->setDisplayFormat(mascara);
        numero->setEditMask(mascara);
    }
}

void TF_Nota_Entrada_Detalhe_Novo::SugereTransportadoraCTe() {
    if (texto("CODIGO_MODELO_DOCUMENTO") != "57" || !tbsTransporte->tabVisible()) return;
    Value fornecedor = campo("CODIGO_FORNECEDOR"), cliente = campo("CODIGO_CLIENTE");
    // Works only while the caller hasn't yet refreshed the old codes; emitenteDigitado does that
    // after this call.
    if (fornecedor == v_codigo_fornecedor_old && cliente == v_codigo_cliente_old) return;
    // both codes are entity ids here
    Value emitente = comoTexto(cliente).empty() ? fornecedor : cliente;
    data::Query& n = nota();
    bool inserindo = n.state() == data::DatasetState::Insert;
    // Without a valid issuer only a new invoice loses its carrier; a stored one keeps the carrier
    // it has.
    if (emitente.isNull() || data::valueAsFloat(emitente) <= 0) {
        if (inserindo && !comoTexto(campo("SEQUENCIAL_TRANSPORTADORA")).empty()) limpa({"SEQUENCIAL_TRANSPORTADORA", "RAZAO_SOCIAL"});
        return;
    }
    // If the entity is registered as more than one carrier, the order makes the lowest sequence
    // the proposal.
    auto t = abre({"/*PRG# 1754*/ SELECT T.SEQUENCIAL_TRANSPORTADORA, T.RAZAO_SOCIAL, T.ID_ENTIDADE",
                   "  FROM KALDO_VEN.TRANSPORTADORA T JOIN KALDO_VEN.ENTIDADE E ON E.ID_ENTIDADE = T.ID_ENTIDADE",
                   " WHERE T.ID_ENTIDADE = :entidade ORDER BY T.SEQUENCIAL_TRANSPORTADORA"},
                  {{"entidade", emitente}});
    // Runs the carrier edit's exit handler by hand, because writing the field in code doesn't
    // trigger it.
    auto saiTransportadora = [this] {
        if (DBEdit13->onExit) DBEdit13->onExit();
    };
    if (t->isEmpty()) {
        if (!editando(n)) return;
        limpa({"SEQUENCIAL_TRANSPORTADORA"});
        saiTransportadora();
        return;
    }
    std::string atual = comoTexto(campo("SEQUENCIAL_TRANSPORTADORA"));
    std::string proposta = comoTexto(t->fieldByName("SEQUENCIAL_TRANSPORTADORA").value());
    if (!editando(n) || atual == proposta) return;
    // The clerk is asked only when a stored invoice already has another carrier. Going from 12 to
    // 30 on a new invoice, or from blank to 30 on a stored one, is done without a question.
    bool troca = inserindo || atual.empty() ||
                 ui::messageDlg("Deseja alterar a Transportadora da aba de Transporte ?", ui::MsgType::Confirmation,
                                ui::Buttons_YesNo) == ui::Result_Yes;
    if (troca) {
        n.fieldByName("SEQUENCIAL_TRANSPORTADORA").setValue(t->fieldByName("SEQUENCIAL_TRANSPORTADORA").value());
        if (data::Field* nome = n.findField("RAZAO_SOCIAL")) nome->setValue(t->fieldByName("RAZAO_SOCIAL").value());
    }
    saiTransportadora();
}
