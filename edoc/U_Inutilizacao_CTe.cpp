/*
 * Builds the CT-e voiding window, keeps its emitter and list in step with the chosen company, and
 * sends and records a voiding. Company choice, typed code and search all lead to edtEmitenteExit,
 * which settles idEmitente_ and reopens the list. That field is the shared state: the list filter,
 * the check before sending and the recorded row read it. The save button passes through the shared
 * confirmation to inutiliza and then enviarInutilizacao, which reads the connection parameters,
 * posts the range, keeps the answer and records it.
 */
#include "edoc/U_Inutilizacao_CTe.h"

#include "edoc/Inutilizacao.h"
#include "framework/bases/U_Pesquisa.h"
#include "framework/routines/CodificaURL.h"
#include "framework/routines/Consulta.h"
#include "framework/routines/Sessao.h"
#include "platform/data/Field.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"
#include "platform/ui/Driver.h"

using data::Value;
using ui::MsgType;

namespace {

// Shows the message and then throws, so code after a call is not reached and callers need no
// return of their own.
[[noreturn]] void recusa(const std::string& texto, MsgType tipo = MsgType::Error) {
    ui::messageDlg(texto, tipo, ui::Buttons_OK);
    throw rtl::Abort();
}

// Carriers that issue CT-e.
const char* const kEmitentes =
    "SELECT E.CODIGO_ENTIDADE \"Emitente\", E.NOME \"Razão Social\", E.ID_ENTIDADE \"Id\""
    "  FROM KALDO_VEN.ENTIDADE E"
    "  JOIN KALDO_VEN.TRANSPORTADORA T ON T.ID_ENTIDADE = E.ID_ENTIDADE"
    " WHERE NVL(T.GERAR_CONHECIMENTO_TRANSPORTE, 0) = 1";

} // namespace

TF_Inutilizacao_CTe::TF_Inutilizacao_CTe(ui::Component* owner) : TF_DetailGrid5(owner) {
    setCaption("Inutilização CTe");
    B_Novo->hide();
    B_Grava->setCaption("&Inutilizar");
    B_Grava->setHint("Inutiliza faixa de numeração");
    create<ui::Label>("lblEmpresa", this, "Empresa");
    DBLookupComboBox1 = create<ui::ComboBox>("DBLookupComboBox1", this);
    DBLookupComboBox1->style = ui::ComboStyle::DropDownList;
    create<ui::Label>("lblEmitente", this, "Emitente");
    edtEmitente = create<ui::Edit>("edtEmitente", this);
    edtEmitente->setNumbersOnly(true);
    sbEmitente = create<ui::Button>("sbEmitente", this, "...");
    sbEmitente->setKind(ui::ButtonKind::Speed);
    lblNomeEmitente = create<ui::Label>("lblNomeEmitente", this, "");
    edoc::CamposFaixa faixa = edoc::criaCamposFaixa(*this);
    edtSerie = faixa.serie;
    edtNumeroInicial = faixa.inicial;
    edtNumeroFinal = faixa.final;
    create<ui::Label>("lblMotivo", this, "Motivo");
    memoMotivo = create<ui::Memo>("memoMotivo", this);
    // The limit matches the 60 characters of MOTIVO that Q_inutilizacaoCTe selects.
    memoMotivo->setMaxLength(60);

    // Q_Inutilizacoes gets its object from this call; the next statement already dereferences it,
    // so the call has to come first.
    cxGridInutilizacao = edoc::criaGradeInutilizacoes(*this, Q_Inutilizacoes, DS_Inutilizacoes, {});
    // The protocol condition keeps rows without a protocol out of the list. Rows created at the
    // same moment are ordered by id, newest first.
    Q_Inutilizacoes->sql = {
        "SELECT I.SERIE, I.NUMERO_INICIAL, I.NUMERO_FINAL, SUBSTR(I.MOTIVO, 1, 250) MOTIVO, I.DATA_CRIACAO,",
        "       I.NUMERO_PROTOCOLO, I.USUARIO_CRIACAO",
        "  FROM KALDO_FIS.CTE_INUTILIZACAO I",
        " WHERE I.ID_ENTIDADE_EMIT = :id_entidade AND I.NUMERO_PROTOCOLO IS NOT NULL",
        " ORDER BY I.DATA_CRIACAO DESC, I.ID_CTE_INUTILIZACAO DESC"};

    Q_Empresas = create<data::Query>("Q_Empresas");
    Q_Empresas->sql = {"SELECT E.CODIGO_EMPRESA, '(' || LPAD(E.CODIGO_EMPRESA, 2, '0') || ') ' || E.RAZAO_SOCIAL NOME",
                       "  FROM KALDO_FIS.EMPRESA E",
                       " WHERE KALDO.PERMISSAO_EMPRESA(E.CODIGO_EMPRESA) = 1",
                       " ORDER BY 2"};
    Q_BuscaEntidade = create<data::Query>("Q_BuscaEntidade");
    // The carrier flag is part of the condition, so the code of an entity that does not issue CT-e
    // gives an empty result, just like an unknown code.
    Q_BuscaEntidade->sql = {"SELECT E.ID_ENTIDADE, E.CODIGO_ENTIDADE, E.NOME, KALDO.SO_NUMERO(E.CPF_CNPJ) CNPJ",
                            "  FROM KALDO_VEN.ENTIDADE E",
                            "  JOIN KALDO_VEN.TRANSPORTADORA T ON T.ID_ENTIDADE = E.ID_ENTIDADE",
                            " WHERE NVL(T.GERAR_CONHECIMENTO_TRANSPORTE, 0) = 1 AND E.CODIGO_ENTIDADE = :codigo"};
    Q_ParametrosInutilizacao = create<data::Query>("Q_ParametrosInutilizacao");
    Q_ParametrosInutilizacao->sql = {
        "SELECT TO_CHAR(SYSDATE, 'YY') ANO, P.EDOC_USUARIO, P.EDOC_HOST, P.EDOC_PORTA, P.EDOC_GRUPO, P.EDOC_SENHA",
        "  FROM KALDO_NFE.PARAMETROS P WHERE P.CODIGO_EMPRESA = :empresa"};
    Q_inutilizacaoCTe = create<data::Query>("Q_inutilizacaoCTe");
    // The false condition opens the dataset without rows: it exists to supply the fields for a new
    // row, not to read old ones.
    Q_inutilizacaoCTe->sql = {"SELECT ID_CTE_INUTILIZACAO, SERIE, NUMERO_INICIAL, NUMERO_FINAL, DATA_CRIACAO,",
                              "       USUARIO_CRIACAO, SUBSTR(MOTIVO, 1, 60) MOTIVO, CODIGO_EMPRESA, NUMERO_PROTOCOLO,",
                              "       ID_ENTIDADE_EMIT",
                              "  FROM KALDO_FIS.CTE_INUTILIZACAO WHERE 1 = 0"};
    Q_inutilizacaoCTe->setCachedUpdates(true);
    UPD_inutilizacaoCTe = create<data::UpdateSql>("UPD_inutilizacaoCTe");
    // Id, date and user come from the sequence, SYSDATE and USER when the insert runs; values put
    // in those dataset fields would not reach the table.
    UPD_inutilizacaoCTe->insertSql = {
        "INSERT INTO KALDO_FIS.CTE_INUTILIZACAO (ID_CTE_INUTILIZACAO, SERIE, NUMERO_INICIAL, NUMERO_FINAL, DATA_CRIACAO,",
        "       USUARIO_CRIACAO, MOTIVO, CODIGO_EMPRESA, NUMERO_PROTOCOLO, ID_ENTIDADE_EMIT)",
        "VALUES (KALDO_FIS.SQ_CTE_INUTILIZACAO.NEXTVAL, :SERIE, :NUMERO_INICIAL, :NUMERO_FINAL, SYSDATE, USER, :MOTIVO,",
        "        :CODIGO_EMPRESA, :NUMERO_PROTOCOLO, :ID_ENTIDADE_EMIT)"};
    Q_inutilizacaoCTe->setUpdateObject(UPD_inutilizacaoCTe);

    B_Grava->onClick = [this] { B_GravaClick(); };
    onShow = [this] { FormShow(); };
    DBLookupComboBox1->onSelect = [this] { DBLookupComboBox1CloseUp(); };
    sbEmitente->onClick = [this] { sbEmitenteClick(); };
    edtEmitente->onExit = [this] { edtEmitenteExit(); };
    edtEmitente->onKeyDown = [this](int& key, ui::ShiftState) {
        // F3 in the code box does the same as the search button.
        if (key == ui::key::F3) sbEmitente->click();
    };
    created();
}

// Translates the selected position into a company code through the values list, 0 when nothing is
// selected. With values 1 and 7, position 1 gives 7.
double TF_Inutilizacao_CTe::empresa() const {
    int i = DBLookupComboBox1->itemIndex();
    return i < 0 ? 0 : rtl::strToFloat(DBLookupComboBox1->values.at(size_t(i)));
}

void TF_Inutilizacao_CTe::FormShow() {
    TF_DetailGrid5::FormShow();
    Q_inutilizacaoCTe->close();
    Q_inutilizacaoCTe->open();
    Q_Empresas->close();
    Q_Empresas->open();
    // Both lists grow together, so position i in one belongs to position i in the other; empresa()
    // relies on that.
    std::vector<std::string> nomes, codigos;
    for (Q_Empresas->first(); !Q_Empresas->eof(); Q_Empresas->next()) {
        nomes.push_back(Q_Empresas->fieldByName("NOME").asString());
        codigos.push_back(Q_Empresas->fieldByName("CODIGO_EMPRESA").asString());
    }
    DBLookupComboBox1->setItems(nomes);
    DBLookupComboBox1->values = codigos;
    // The session's company is compared as text with the codes. If the user has no permission for
    // it, it is not in the list and no position is set here.
    std::string atual = data::valueAsString(U_KALDO::CurrentCompany());
    for (size_t i = 0; i < codigos.size(); ++i)
        if (codigos[i] == atual) DBLookupComboBox1->setItemIndex(int(i));
    // On a first show the emitter is still 0 and this is skipped; the default emitter below then
    // refreshes the list itself. On a later show the emitter of the previous one is used.
    if (idEmitente_ > 0) atualizaGrid();
    setarEmitenteDefault();
}

void TF_Inutilizacao_CTe::DBLookupComboBox1CloseUp() {
    setarEmitenteDefault();
    // Needed for a company without a matching carrier, where setarEmitenteDefault returns before
    // any refresh.
    atualizaGrid();
}

// Looks for the CT-e carrier with the same tax number as the company, comparing digits so that
// punctuation does not matter. A code already in the box wins: with carrier 12 as the default and
// 30 typed, emitenteDefault_ gets the id of 12, while edtEmitenteExit sets idEmitente_ to the id
// of 30.
void TF_Inutilizacao_CTe::setarEmitenteDefault() {
    // Cleared before the search, so the early return leaves 0, which enviarInutilizacao takes as
    // no default emitter.
    emitenteDefault_ = 0;
    auto q = U_KALDO::detail::abre(
        {"SELECT E.ID_ENTIDADE, E.CODIGO_ENTIDADE FROM KALDO_VEN.ENTIDADE E",
         "  JOIN KALDO_VEN.TRANSPORTADORA T ON T.ID_ENTIDADE = E.ID_ENTIDADE",
         " WHERE NVL(T.GERAR_CONHECIMENTO_TRANSPORTE, 0) = 1",
         "   AND KALDO.SO_NUMERO(E.CPF_CNPJ) = (SELECT KALDO.SO_NUMERO(CGC) FROM KALDO_FIS.EMPRESA WHERE CODIGO_EMPRESA = :empresa)"},
        {{"empresa", Value(empresa())}});
    if (q->isEmpty()) return;
    idEmitente_ = q->fieldByName("ID_ENTIDADE").asFloat();
    emitenteDefault_ = idEmitente_;
    // The default code is written when the box is empty, zero or not a number.
    if (rtl::strToInt64Def(rtl::trim(edtEmitente->text()), 0) == 0) edtEmitente->setText(q->fieldByName("CODIGO_ENTIDADE").asString());
    edtEmitenteExit();
}

void TF_Inutilizacao_CTe::sbEmitenteClick() {
    if (edtEmitente->canFocus()) setActiveControl(edtEmitente);
    TF_PesquisaGlobal5 p(this);
    Value v = p.Open(std::string(kEmitentes) + " /* Clausula WHERE */ /* Clausula ORDER BY */", 3, 2, 3, pgWordSearch,
                     "\"Razão Social\"");
    // The search returns the entity id, not the code the box shows, hence the second query. A null
    // result means nothing was picked and the box keeps its text.
    if (!v.isNull()) {
        idEmitente_ = data::valueAsFloat(v);
        Value codigo = U_KALDO::detail::valor({"SELECT CODIGO_ENTIDADE FROM KALDO_VEN.ENTIDADE WHERE ID_ENTIDADE = :id"},
                                              {{"id", v}});
        edtEmitente->setText(data::valueAsString(codigo));
    }
    // Runs after a cancelled search too, so that name, id and list follow whatever the box holds.
    edtEmitenteExit();
}

// Turns the typed code into name and id. Code 0 or an empty box returns early and changes nothing;
// a code not found blanks the name and sets the id to 0, which inutiliza reports as no emitter.
void TF_Inutilizacao_CTe::edtEmitenteExit() {
    std::int64_t codigo = rtl::strToInt64Def(rtl::trim(edtEmitente->text()), 0);
    if (codigo == 0) return;
    Q_BuscaEntidade->close();
    Q_BuscaEntidade->paramByName("codigo").setInteger(codigo);
    Q_BuscaEntidade->open();
    lblNomeEmitente->setCaption(Q_BuscaEntidade->isEmpty() ? std::string() : Q_BuscaEntidade->fieldByName("NOME").asString());
    idEmitente_ = Q_BuscaEntidade->isEmpty() ? 0 : Q_BuscaEntidade->fieldByName("ID_ENTIDADE").asFloat();
    atualizaGrid();
}

void TF_Inutilizacao_CTe::atualizaGrid() {
    // The query is closed and opened again because a new parameter value takes effect when it
    // runs.
    Q_Inutilizacoes->close();
    Q_Inutilizacoes->paramByName("id_entidade").setFloat(idEmitente_);
    Q_Inutilizacoes->open();
}

void TF_Inutilizacao_CTe::B_GravaClick() { edoc::confirmaInutilizacao([this] { inutiliza(); }); }

// Reads the boxes once, so the values handed over for checking are the ones sent. The callback
// holds these locals by reference and must therefore run before this method returns.
void TF_Inutilizacao_CTe::inutiliza() {
    std::string inicio = rtl::trim(edtNumeroInicial->text()), fim = rtl::trim(edtNumeroFinal->text()),
                serie = rtl::trim(edtSerie->text()), motivo = memoMotivo->text();
    const bool emitente = idEmitente_ > 0;
    edoc::executaInutilizacao({inicio, fim, serie, motivo}, &emitente,
                              [&] { enviarInutilizacao(inicio, fim, serie, motivo, empresa()); });
}

void TF_Inutilizacao_CTe::enviarInutilizacao(const std::string& inicio, const std::string& fim, const std::string& serie,
                                             const std::string& motivo, double codigoEmpresa) {
    Q_ParametrosInutilizacao->close();
    Q_ParametrosInutilizacao->paramByName("empresa").setFloat(codigoEmpresa);
    Q_ParametrosInutilizacao->open();
    // Checked before the request starts; the callback below can then read the parameter fields
    // without testing for an empty result.
    if (Q_ParametrosInutilizacao->isEmpty())
        recusa("Parâmetros não cadastrados para empresa " + rtl::floatToStr(codigoEmpresa) + "! Por Favor verifique!");
    edoc::RetornoInutilizacao r = edoc::solicitaInutilizacao(
        [&] {
            // The tax number sent belongs to the emitting carrier, not to the company whose
            // connection parameters are used.
            auto emitente = U_KALDO::detail::abre(
                {"SELECT KALDO.SO_NUMERO(CPF_CNPJ) CNPJ, NOME FROM KALDO_VEN.ENTIDADE WHERE ID_ENTIDADE = :id"},
                {{"id", Value(idEmitente_)}});
            data::Query& p = *Q_ParametrosInutilizacao;
            edoc::ConexaoInutilizacao c{p.fieldByName("EDOC_HOST").asString(), p.fieldByName("EDOC_PORTA").asString(),
                                        p.fieldByName("EDOC_GRUPO").asString(), p.fieldByName("EDOC_USUARIO").asString(),
                                        p.fieldByName("EDOC_SENHA").asString(),
                                        emitente->isEmpty() ? std::string() : emitente->fieldByName("CNPJ").asString()};
            // The year passes through a number, which drops a leading zero: 05 is sent as 5.
            std::vector<std::pair<std::string, std::string>> campos = {
                {"Ano", rtl::intToStr(rtl::strToInt64Def(p.fieldByName("ANO").asString(), 0))},
                {"cnpj", c.cnpj},
                {"Serie", serie},
                {"CTIni", inicio},
                {"CTFin", fim},
                {"Justificativa", motivo}};
            std::string arquivo;
            // Repeats the fields as name=value lines joined by CRLF, with no break before the
            // first. Range 10 to 12 yields the lines CTIni=10 and CTFin=12. The result is appended
            // after the loop, so it does not contain itself.
            for (const auto& [nome, valor] : campos) arquivo += (arquivo.empty() ? "" : "\r\n") + nome + "=" + valor;
            campos.push_back({"arquivo", Rotinas::CodificaURL(arquivo)});
            return edoc::postarInutilizacao(c, "/ManagerAPIWeb/cte/inutiliza", campos);
        },
        true);
    // Kept before recording, so protocolo() and retorno() give this answer even if the recording
    // throws.
    protocolo_ = r.protocolo;
    retorno_ = r.mensagem;
    edoc::gravaInutilizacao(*Q_inutilizacaoCTe, {inicio, fim, serie, motivo}, r, [&](data::Query& q) {
        // Without a default emitter of the company the row names no company.
        if (emitenteDefault_ == 0) q.fieldByName("CODIGO_EMPRESA").clear();
        else q.fieldByName("CODIGO_EMPRESA").setFloat(codigoEmpresa);
        q.fieldByName("ID_ENTIDADE_EMIT").setFloat(idEmitente_);
    });
    // The emitter is not among the cleared fields, so another range can be entered for it at once.
    edoc::limpaCamposFaixa({edtSerie, edtNumeroInicial, edtNumeroFinal}, *memoMotivo);
    atualizaGrid();
}
