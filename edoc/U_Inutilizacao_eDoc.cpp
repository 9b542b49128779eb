#include "edoc/U_Inutilizacao_eDoc.h"

#include "edoc/Inutilizacao.h"
#include "framework/routines/Sessao.h"
#include "platform/data/Field.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"
#include "platform/ui/Driver.h"

using data::Value;
using ui::MsgType;

namespace {

[[noreturn]] void recusa(const std::string& texto, MsgType tipo = MsgType::Error) {
    ui::messageDlg(texto, tipo, ui::Buttons_OK);
    throw rtl::Abort();
}

} // namespace

TF_Inutilizacao_eDoc::TF_Inutilizacao_eDoc(ui::Component* owner) : TF_DetailGrid5(owner) {
    setCaption("Inutilização");
    B_Novo->hide();
    B_Grava->setCaption("&Inutilizar");
    B_Grava->setHint("Inutiliza faixa de numeração");
    create<ui::Label>("lblSerie", this, "Série");
    edtSerie = create<ui::Edit>("edtSerie", this);
    edtSerie->setNumbersOnly(true);
    create<ui::Label>("lblNumeroInicial", this, "Faixa Inicial");
    edtNumeroInicial = create<ui::Edit>("edtNumeroInicial", this);
    edtNumeroInicial->setNumbersOnly(true);
    create<ui::Label>("lblNumeroFinal", this, "Faixa Final");
    edtNumeroFinal = create<ui::Edit>("edtNumeroFinal", this);
    edtNumeroFinal->setNumbersOnly(true);
    create<ui::Label>("lblOperacao", this, "Operação");
    cmbOperacao = create<ui::ComboBox>("cmbOperacao", this);
    cmbOperacao->style = ui::ComboStyle::DropDownList;
    cmbOperacao->setItems({"0 - Entrada", "1 - Saída"});
    cmbOperacao->setItemIndex(1);
    cmbOperacao->onKeyPress = [](char32_t& k) { k = 0; };
    create<ui::Label>("lblMotivo", this, "Motivo");
    memoMotivo = create<ui::Memo>("memoMotivo", this);
    memoMotivo->setMaxLength(60);

    Q_Inutilizacoes = create<data::Query>("Q_Inutilizacoes");
    DS_Inutilizacoes = create<data::DataSource>("DS_Inutilizacoes");
    DS_Inutilizacoes->setDataSet(Q_Inutilizacoes);
    cxGridInutilizacao = create<ui::Grid>("cxGridInutilizacao", this);
    cxGridInutilizacao->setAlign(ui::Align::Bottom);
    cxGridInutilizacao->setDataSource(DS_Inutilizacoes);
    for (auto [campo, titulo] : std::initializer_list<std::pair<const char*, const char*>>{
             {"SERIE", "Série"}, {"NUMERO_INICIAL", "Faixa Inicial"}, {"NUMERO_FINAL", "Faixa Final"},
             {"MOTIVO", "Motivo"}, {"DATA_CRIACAO", "Data"}, {"NUMERO_PROTOCOLO", "Protocolo"},
             {"USUARIO_CRIACAO", "Usuário"}, {"OPERACAO", "Operação"}})
        cxGridInutilizacao->view()->addColumn(campo, titulo)->readOnly = true;

    Q_inutilizacaoEdoc = create<data::Query>("Q_inutilizacaoEdoc");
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

void TF_Inutilizacao_eDoc::setarTipoInutilizacao(double p) { tipo_ = p; }

void TF_Inutilizacao_eDoc::reabreLista() {
    Q_Inutilizacoes->close();
    Q_Inutilizacoes->sql = {
        "SELECT I.SERIE, I.NUMERO_INICIAL, I.NUMERO_FINAL, SUBSTR(I.MOTIVO, 1, 250) MOTIVO, I.DATA_CRIACAO,",
        "       I.NUMERO_PROTOCOLO, I.USUARIO_CRIACAO, DECODE(I.INDICADOR_OPERACAO, 0, '0 - Entrada', '1 - Saída') OPERACAO",
        "  FROM KALDO_MAT.INUTILIZACAO_NFE I",
        " WHERE I.CODIGO_EMPRESA = :empresa AND I.NUMERO_PROTOCOLO IS NOT NULL"};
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

void TF_Inutilizacao_eDoc::B_GravaClick() {
    if (ui::messageDlg("Deseja realmente Inutilizar essa faixa de numeração?", MsgType::Confirmation,
                       ui::Buttons_YesNo) == ui::Result_Yes)
        inutiliza();
}

void TF_Inutilizacao_eDoc::inutiliza() {
    std::string inicio = rtl::trim(edtNumeroInicial->text()), fim = rtl::trim(edtNumeroFinal->text()),
                serie = rtl::trim(edtSerie->text()), motivo = memoMotivo->text();
    edoc::verificaFaixaInutilizacao({inicio, fim, serie, motivo});
    try {
        enviarInutilizacao(inicio, fim, serie, motivo, data::valueAsFloat(U_KALDO::CurrentCompany()));
    } catch (const rtl::Abort&) {
        throw;
    } catch (const std::exception& e) {
        throw rtl::Exception("Problemas ao Inutilizar numeração!\r" + std::string(e.what()));
    }
}

void TF_Inutilizacao_eDoc::enviarInutilizacao(const std::string& inicio, const std::string& fim, const std::string& serie,
                                              const std::string& motivo, double empresa) {
    edoc::RetornoInutilizacao r;
    try {
        Q_ParametrosInutilizacao->close();
        Q_ParametrosInutilizacao->paramByName("empresa").setFloat(empresa);
        Q_ParametrosInutilizacao->open();
        data::Query& p = *Q_ParametrosInutilizacao;
        auto campo = [&](const char* f) { return p.isEmpty() ? std::string() : p.fieldByName(f).asString(); };
        edoc::ConexaoInutilizacao c{campo("EDOC_HOST"), campo("EDOC_PORTA"), campo("EDOC_GRUPO"),
                                    campo("EDOC_USUARIO"), campo("EDOC_SENHA"), campo("CNPJ")};
        std::string retorno = edoc::postarInutilizacao(
            c, tipo_ != 0 ? "/ManagerAPIWeb/nfse/inutiliza" : "/ManagerAPIWeb/nfe/inutiliza",
            {{"Grupo", c.grupo}, {"CNPJ", c.cnpj}, {"Ano", rtl::intToStr(rtl::strToInt64Def(campo("ANO"), 0))},
             {"Serie", serie}, {"NFIni", inicio}, {"NFFin", fim}, {"Justificativa", motivo}});
        edoc::validaExceptionInutilizacao(retorno);
        r = edoc::lerRetornoInutilizacao(retorno, false);
    } catch (const std::exception& e) {
        recusa("Problemas ao inutilizar faixa de numeração!\r" + std::string(e.what()));
    }
    protocolo_ = r.protocolo;
    retorno_ = r.mensagem;
    data::Query& q = *Q_inutilizacaoEdoc;
    q.append();
    q.fieldByName("SERIE").setString(serie);
    q.fieldByName("NUMERO_INICIAL").setInteger(rtl::strToInt64Def(inicio, 0));
    q.fieldByName("NUMERO_FINAL").setInteger(rtl::strToInt64Def(fim, 0));
    q.fieldByName("MOTIVO").setString(motivo);
    q.fieldByName("CODIGO_EMPRESA").setFloat(empresa);
    q.fieldByName("NUMERO_PROTOCOLO").setString(protocolo_);
    q.fieldByName("INDICADOR_OPERACAO").setInteger(cmbOperacao->itemIndex() < 0 ? 1 : cmbOperacao->itemIndex());
    q.post();
    q.applyUpdates();
    q.commitUpdates();
    ui::messageDlg(retorno_, MsgType::Information, ui::Buttons_OK);
    reabreLista();
    q.close();
    q.open();
    for (ui::Edit* e : {edtSerie, edtNumeroInicial, edtNumeroFinal}) e->setText("");
    memoMotivo->clear();
}
