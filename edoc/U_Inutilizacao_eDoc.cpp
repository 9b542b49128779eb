/*
 * Builds the voiding window for NF-e and NFS-e numbers, sends the range and records the answer.
 * The type set by setarTipoInutilizacao selects both the service called and the rows listed, so it
 * should be set before the window is shown. Saving goes through the shared confirmation to
 * inutiliza and then enviarInutilizacao for the session's company. One query lists past voidings,
 * while a second, opened without rows, receives the new one.
 */
#include "edoc/U_Inutilizacao_eDoc.h"

#include "edoc/Inutilizacao.h"
#include "framework/routines/Sessao.h"
#include "platform/data/Field.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"
#include "platform/ui/Driver.h"

using data::Value;
using ui::MsgType;

TF_Inutilizacao_eDoc::TF_Inutilizacao_eDoc(ui::Component* owner) : TF_DetailGrid5(owner) {
    setCaption("Inutilização");
    B_Novo->hide();
    B_Grava->setCaption("&Inutilizar");
    B_Grava->setHint("Inutiliza faixa de numeração");
    edoc::CamposFaixa faixa = edoc::criaCamposFaixa(*this);
    edtSerie = faixa.serie;
    edtNumeroInicial = faixa.inicial;
    edtNumeroFinal = faixa.final;
    create<ui::Label>("lblOperacao", this, "Operação");
    cmbOperacao = create<ui::ComboBox>("cmbOperacao", this);
    cmbOperacao->style = ui::ComboStyle::DropDownList;
    cmbOperacao->setItems({"0 - Entrada", "1 - Saída"});
    // The position doubles as the stored code, 0 for entry and 1 for exit, so the order of the
    // items must not change.
    cmbOperacao->setItemIndex(1);
    // Zeroing the character discards typed input.
    cmbOperacao->onKeyPress = [](char32_t& k) { k = 0; };
    create<ui::Label>("lblMotivo", this, "Motivo");
    memoMotivo = create<ui::Memo>("memoMotivo", this);
    memoMotivo->setMaxLength(60);

    // The call supplies Q_Inutilizacoes; its SQL waits for reabreLista because it depends on the
    // type.
    cxGridInutilizacao =
        edoc::criaGradeInutilizacoes(*this, Q_Inutilizacoes, DS_Inutilizacoes, {{"OPERACAO", "Operação"}});

    Q_inutilizacaoEdoc = create<data::Query>("Q_inutilizacaoEdoc");
    // The false condition yields fields but no rows, enough to insert through
    // UPD_inutilizacaoEdoc.
    Q_inutilizacaoEdoc->sql = {"SELECT ID_INUTILIZACAO_NFE, SERIE, NUMERO_INICIAL, NUMERO_FINAL, DATA_CRIACAO,",
                               "       USUARIO_CRIACAO, SUBSTR(MOTIVO, 1, 60) MOTIVO, CODIGO_EMPRESA, NUMERO_PROTOCOLO,",
                               "       INDICADOR_OPERACAO",
                               "  FROM KALDO_MAT.INUTILIZACAO_NFE WHERE 1 = 0"};
    Q_inutilizacaoEdoc->setCachedUpdates(true);
    UPD_inutilizacaoEdoc = create<data::UpdateSql>("UPD_inutilizacaoEdoc");
    UPD_inutilizacaoEdoc->insertSql = {
        "INSERT INTO KALDO_MAT.INUTILIZACAO_NFE (ID_INUTILIZACAO_NFE, SERIE, NUMERO_INICIAL, NUMERO_FINAL, DATA_CRIACAO,",
        "       USUARIO_CRIACAO, MOTIVO, CODIGO_EMPRESA, NUMERO_PROTOCOLO, INDICADOR_OPERACAO)",
        "VALUES (KALDO_MAT.SQ_INUTILIZACAO_NFE.NEXTVAL, :SERIE, :NUMERO_INICIAL, :NUMERO_FINAL, SYSDATE, USER, :MOTIVO,",
        "        :CODIGO_EMPRESA, :NUMERO_PROTOCOLO, :INDICADOR_OPERACAO)"};
    Q_inutilizacaoEdoc->setUpdateObject(UPD_inutilizacaoEdoc);

    Q_ParametrosInutilizacao = create<data::Query>("Q_ParametrosInutilizacao");
    Q_ParametrosInutilizacao->sql = {
        "SELECT TO_CHAR(SYSDATE, 'YY') ANO, P.EDOC_USUARIO, P.EDOC_HOST, P.EDOC_PORTA, P.EDOC_GRUPO, P.EDOC_SENHA,",
        "       KALDO.SO_NUMERO(E.CGC) CNPJ",
        "  FROM KALDO_NFE.PARAMETROS P",
        "  JOIN KALDO_FIS.EMPRESA E ON E.CODIGO_EMPRESA = P.CODIGO_EMPRESA",
        " WHERE P.CODIGO_EMPRESA = :empresa"};

    B_Grava->onClick = [this] { B_GravaClick(); };
    onShow = [this] { FormShow(); };
    created();
}

// Stores the type without touching an open list; the rows change at the next reabreLista.
void TF_Inutilizacao_eDoc::setarTipoInutilizacao(double p) { tipo_ = p; }

// Writes the whole SQL again on each call, since the type may have changed. The assignment
// replaces the old text, so the lines added below do not pile up.
void TF_Inutilizacao_eDoc::reabreLista() {
    Q_Inutilizacoes->close();
    Q_Inutilizacoes->sql = {
        "SELECT I.SERIE, I.NUMERO_INICIAL, I.NUMERO_FINAL, SUBSTR(I.MOTIVO, 1, 250) MOTIVO, I.DATA_CRIACAO,",
        "       I.NUMERO_PROTOCOLO, I.USUARIO_CRIACAO, DECODE(I.INDICADOR_OPERACAO, 0, '0 - Entrada', '1 - Saída') OPERACAO",
        "  FROM KALDO_MAT.INUTILIZACAO_NFE I",
        " WHERE I.CODIGO_EMPRESA = :empresa AND I.NUMERO_PROTOCOLO IS NOT NULL"};
    // NFS-e and NF-e voidings share the table, and the company's NFS-e series tells them apart.
    // MAX makes the subquery return a single value. With type 0 there is no series filter.
    if (tipo_ != 0)
        Q_Inutilizacoes->sql.add("   AND I.SERIE = (SELECT MAX(P.SERIE_NFSE) FROM KALDO_VEN.PARAMETROS P"
                                 " WHERE P.CODIGO_EMPRESA = I.CODIGO_EMPRESA)");
    Q_Inutilizacoes->sql.add(" ORDER BY I.DATA_CRIACAO DESC, I.ID_INUTILIZACAO_NFE DESC");
    Q_Inutilizacoes->paramByName("empresa").setValue(U_KALDO::CurrentCompany());
    Q_Inutilizacoes->open();
}

void TF_Inutilizacao_eDoc::FormShow() {
    TF_DetailGrid5::FormShow();
    reabreLista();
    Q_inutilizacaoEdoc->close();
    Q_inutilizacaoEdoc->open();
}

void TF_Inutilizacao_eDoc::B_GravaClick() { edoc::confirmaInutilizacao([this] { inutiliza(); }); }

// Passes a null pointer where the CT-e window passes its emitter check, because here the company
// itself is the issuer. The callback refers to local strings and must run before the method
// returns.
void TF_Inutilizacao_eDoc::inutiliza() {
    std::string inicio = rtl::trim(edtNumeroInicial->text()), fim = rtl::trim(edtNumeroFinal->text()),
                serie = rtl::trim(edtSerie->text()), motivo = memoMotivo->text();
    edoc::executaInutilizacao({inicio, fim, serie, motivo}, nullptr, [&] {
        enviarInutilizacao(inicio, fim, serie, motivo, data::valueAsFloat(U_KALDO::CurrentCompany()));
    });
}

void TF_Inutilizacao_eDoc::enviarInutilizacao(const std::string& inicio, const std::string& fim, const std::string& serie,
                                              const std::string& motivo, double empresa) {
    edoc::RetornoInutilizacao r = edoc::solicitaInutilizacao(
        [&] {
            Q_ParametrosInutilizacao->close();
            Q_ParametrosInutilizacao->paramByName("empresa").setFloat(empresa);
            Q_ParametrosInutilizacao->open();
            data::Query& p = *Q_ParametrosInutilizacao;
            // Gives an empty string for a company without parameters instead of reading a field of
            // a missing record.
            auto campo = [&](const char* f) { return p.isEmpty() ? std::string() : p.fieldByName(f).asString(); };
            edoc::ConexaoInutilizacao c{campo("EDOC_HOST"), campo("EDOC_PORTA"), campo("EDOC_GRUPO"),
                                        campo("EDOC_USUARIO"), campo("EDOC_SENHA"), campo("CNPJ")};
            return edoc::postarInutilizacao(
                c, tipo_ != 0 ? "/ManagerAPIWeb/nfse/inutiliza" : "/ManagerAPIWeb/nfe/inutiliza",
                {{"Grupo", c.grupo}, {"CNPJ", c.cnpj}, {"Ano", rtl::intToStr(rtl::strToInt64Def(campo("ANO"), 0))},
                 {"Serie", serie}, {"NFIni", inicio}, {"NFFin", fim}, {"Justificativa", motivo}});
        },
        false);
    // Set before the recording, so the accessors keep the answer if that step throws.
    protocolo_ = r.protocolo;
    retorno_ = r.mensagem;
    edoc::gravaInutilizacao(*Q_inutilizacaoEdoc, {inicio, fim, serie, motivo}, r, [&](data::Query& q) {
        q.fieldByName("CODIGO_EMPRESA").setFloat(empresa);
        // With nothing selected the operation is stored as 1, exit, the same as the initial
        // choice.
        q.fieldByName("INDICADOR_OPERACAO").setInteger(cmbOperacao->itemIndex() < 0 ? 1 : cmbOperacao->itemIndex());
    });
    reabreLista();
    // Reopening drops the row just recorded from the dataset, which is empty again for the next
    // voiding.
    Q_inutilizacaoEdoc->close();
    Q_inutilizacaoEdoc->open();
    edoc::limpaCamposFaixa({edtSerie, edtNumeroInicial, edtNumeroFinal}, *memoMotivo);
}
