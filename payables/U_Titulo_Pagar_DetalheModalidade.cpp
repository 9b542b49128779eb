// The title editor's "Modalidade Pagamento" tab: the title's payment modalities, the value
// still free for them, the defaults of a new modality and its checks before it is stored.
// The modality window itself is registered by the payment-modality part (Satelites.h).
#include <algorithm>

#include "framework/routines/Consulta.h"
#include "framework/routines/Sessao.h"
#include "framework/routines/SqlTexto.h"
#include "payables/DetalheComum.h"
#include "payables/RegrasModalidade.h"
#include "payables/Satelites.h"
#include "payables/U_Titulo_Pagar.h"
#include "payables/U_Titulo_Pagar_Detalhe.h"
#include "platform/data/Field.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"
#include "platform/ui/Driver.h"

using namespace pagar::detalhe;
using data::Value;

namespace {

// The columns of a modality, in the order the update object writes them.
const std::vector<std::string>& colunasModalidade() {
    // The same list builds the SELECT, the UPDATE and the INSERT in CriaAbaModalidade, so a name
    // added here must be a real column of TITULO_PAGAR_MODALIDADE. Columns that come from joined
    // tables belong in the query text only, otherwise the update object would try to write them.
    static const std::vector<std::string> c{
        "ID_TITULO_PAGAR_MODALIDADE", "SEQUENCIAL_TITULO_PAGAR", "VALOR", "MODALIDADE_PAGAMENTO",
        "RAZAO_SOCIAL_FAVORECIDO", "TIPO_PESSOA_FAVORECIDO", "CNPJ_CPF_FAVORECIDO", "CODIGO_BANCO_FORNECEDOR",
        "CODIGO_AGENCIA_FORNECEDOR", "DIGITO_AGENCIA_FORNECEDOR", "CONTA_CORRENTE_FORNECEDOR", "DIGITO_CONTA_FORNECEDOR",
        "TIPO_DOCUMENTO", "CAMPO_LIVRE", "FINALIDADE_DOC", "TIPO_CONTA", "INSTRUCAO", "CARTEIRA", "FATOR_VENCIMENTO",
        "CODIGO_BANCO", "CODIGO_EMPRESA_LOCAL", "NOSSO_NUMERO", "CODIGO_INDICE", "VALOR_DOCUMENTO", "DIGITO_CODIGO_BARRA",
        "HORA_CONSULTA_SALDO", "CODIGO_BANCO_MODALIDADE", "CODIGO_COMPENSACAO", "ID_PARAMETRO_PAGAMENTO_INSS",
        "DESCRICAO_MODALIDADE", "TIPO_CONTRIBUINTE", "ID_CONTRIBUINTE", "NOME_CONTRIBUINTE", "CODIGO_RECEITA_TRIBUTO",
        "NUMERO_REFERENCIA_TRIBUTO", "CODIGO_DIVIDA_ATIVA", "INSCRICAO_ESTADUAL", "NUMERO_PARCELA_NOTIFICACAO",
        "EXERCICIO", "RENAVAM", "NOVO_RENAVAM", "UNIDADE_FEDERATIVA", "CODIGO_MUNICIPIO", "PLACA",
        "VALOR_RECEITA_BRUTA_ACUMULADA", "PAGAMENTO_FGTS", "ID_FGTS", "NUMERO_LACRE_CONECT_SOCIAL",
        "DIGITO_LACRE_CONECT_SOCIAL", "CODIGO_FILIAL", "LINHA_DIGITAVEL_BOLETO", "VALOR_HONORARIO", "CODIGO_BARRA_BOLETO",
        "VALOR_OUTRAS_ENTIDADES", "ID_TIPO_CODBAR", "CODIGO_RASTREAMENTO", "RECONHECIMENTO_DIVIDA",
        "CODIGO_MOTIVO_ALEGACAO", "MOEDA", "DATA_VENCIMENTO_BOLETO", "DATA_PAGAMENTO_BOLETO", "RAZAO_SOCIAL_PAGADOR",
        "TIPO_PESSOA_PAGADOR", "CNPJ_CPF_PAGADOR", "RAZAO_SOCIAL_SACADOR", "TIPO_PESSOA_SACADOR", "CNPJ_CPF_SACADOR",
        "TIPO_CHAVE", "CHAVE_PIX", "PIX_QRCODE", "INDICATIVO_FORMA_PAGAMENTO", "COMP_TIPO_SERVICO", "FINALIDADE_TED"};
    return c;
}

// Columns the query takes from the supplier when the modality leaves them empty.
std::string coluna(const std::string& c) {
    // Each expression takes the modality's own value first and falls back to the supplier F; the
    // bank account columns fall back once more to the account row CCE. TO_CHAR keeps the inner NVL
    // in text, so that the CCE value is not forced into a number.
    static const std::vector<std::pair<std::string, std::string>> padrao{
        {"CODIGO_BANCO_FORNECEDOR", "NVL(M.CODIGO_BANCO_FORNECEDOR, NVL(F.CODIGO_BANCO, CCE.CODIGO_BANCO))"},
        {"CODIGO_AGENCIA_FORNECEDOR", "NVL(M.CODIGO_AGENCIA_FORNECEDOR, NVL(TO_CHAR(F.CODIGO_AGENCIA), CCE.AGENCIA))"},
        {"DIGITO_AGENCIA_FORNECEDOR", "NVL(M.DIGITO_AGENCIA_FORNECEDOR, NVL(F.DIGITO_AGENCIA, CCE.DIGITO_AGENCIA))"},
        {"CONTA_CORRENTE_FORNECEDOR",
         "NVL(M.CONTA_CORRENTE_FORNECEDOR, NVL(TO_CHAR(F.CONTA_CORRENTE_FORNECEDOR), CCE.CONTA))"},
        {"DIGITO_CONTA_FORNECEDOR", "NVL(M.DIGITO_CONTA_FORNECEDOR, NVL(F.DIGITO_CONTA_CORRENTE, CCE.DIGITO_CONTA))"},
        {"TIPO_PESSOA_FAVORECIDO", "NVL(M.TIPO_PESSOA_FAVORECIDO, F.TIPO_PESSOA)"},
        {"TIPO_CHAVE", "NVL(M.TIPO_CHAVE, F.TIPO_CHAVE)"},
        {"CHAVE_PIX", "NVL(M.CHAVE_PIX, F.CHAVE_PIX)"},
    };
    // The expression is aliased with the plain column name, so fields and update parameters find
    // it like any other column. For example, TIPO_CHAVE becomes "NVL(M.TIPO_CHAVE, F.TIPO_CHAVE)
    // TIPO_CHAVE,".
    for (const auto& [nome, expr] : padrao)
        if (nome == c) return "       " + expr + " " + c + ",";
    // Both forms end in a comma, so the select list must go on after the last of these columns;
    // CriaAbaModalidade continues it with BF.NOME.
    return "       M." + c + ",";
}

// Null counts as 0, so a flag or key that is missing reads the same as one stored as 0.
long long inteiro(const Value& v) { return v.isNull() ? 0 : data::valueAsInteger(v); }
double numero(const data::Field& f) { return f.isNull() ? 0.0 : f.asFloat(); }

// Null, blank and non-numeric text all give nullopt, while "0" gives 0. The checks can thus tell a
// code that was not filled in from a code of zero.
std::optional<long long> inteiroOpcional(const data::Field& f) {
    if (f.isNull() || rtl::trim(f.asString()).empty()) return std::nullopt;
    std::int64_t v;
    if (!rtl::tryStrToInt64(rtl::trim(f.asString()), v)) return std::nullopt;
    return v;
}

} // namespace

// Creates the datasets, the controls and the event handlers, but opens no query. The rows arrive
// when ReabreModalidades or another caller sets the title key and opens them.
void TF_Titulo_Pagar_Detalhe::CriaAbaModalidade() {
    TabSheet4 = create<ui::TabSheet>("TabSheet4", PageControl1, "Modalidade Pagamento");
    Q_Titulo_Modalidade = create<data::Query>("Q_Titulo_Modalidade", "Data_Base");
    std::vector<std::string> sql{"/*PRG #4044*/ SELECT"};
    for (const std::string& c : colunasModalidade()) sql.push_back(coluna(c));
    // The three VALOR_TOTAL_ columns are sums over the whole title, repeated on each row, so they
    // can be read from whichever record is current but do not exist when the title has no
    // modality. The subquery with MIN joins at most one active account per supplier, which keeps a
    // modality from appearing twice. The typed line of the boleto is cut into four blocks of 12
    // characters, starting at 1, 13, 25 and 37.
    for (const char* l : {
             "       BF.NOME BANCO_CREDITO, BM.NOME BANCO_MODALIDADE, BM.LEIAUTE_PAGFOR,",
             "       PI.CODIGO CODIGO_PARAMETRO_PAG_INSS, SUBSTR(PI.DESCRICAO, 1, 250) DESCRICAO_PARAMETRO_PAG_INSS,",
             "       NVL((SELECT SUM(M2.VALOR) FROM KALDO_FIN.TITULO_PAGAR_MODALIDADE M2",
             "              JOIN KALDO_FIN.ITEM_PAGAMENTO_ELETRONICO I ON I.ID_TITULO_PAGAR_MODALIDADE =",
             "                   M2.ID_TITULO_PAGAR_MODALIDADE AND I.RETORNO = 'O'",
             "             WHERE M2.SEQUENCIAL_TITULO_PAGAR = M.SEQUENCIAL_TITULO_PAGAR), 0) VALOR_TOTAL_LIQUIDADO,",
             "       NVL((SELECT SUM(M2.VALOR) FROM KALDO_FIN.TITULO_PAGAR_MODALIDADE M2",
             "              JOIN KALDO_FIN.ITEM_PAGAMENTO_ELETRONICO I ON I.ID_TITULO_PAGAR_MODALIDADE =",
             "                   M2.ID_TITULO_PAGAR_MODALIDADE AND I.RETORNO = 'R'",
             "             WHERE M2.SEQUENCIAL_TITULO_PAGAR = M.SEQUENCIAL_TITULO_PAGAR), 0) VALOR_TOTAL_REJEITADO,",
             "       NVL((SELECT SUM(M2.VALOR) FROM KALDO_FIN.TITULO_PAGAR_MODALIDADE M2",
             "             WHERE M2.SEQUENCIAL_TITULO_PAGAR = M.SEQUENCIAL_TITULO_PAGAR), 0) VALOR_TOTAL_LANCADO,",
             "       SUBSTR(M.LINHA_DIGITAVEL_BOLETO, 1, 12) LINHA_DIGITAVEL_BLOCO1,",
             "       SUBSTR(M.LINHA_DIGITAVEL_BOLETO, 13, 12) LINHA_DIGITAVEL_BLOCO2,",
             "       SUBSTR(M.LINHA_DIGITAVEL_BOLETO, 25, 12) LINHA_DIGITAVEL_BLOCO3,",
             "       SUBSTR(M.LINHA_DIGITAVEL_BOLETO, 37, 12) LINHA_DIGITAVEL_BLOCO4",
             "  FROM KALDO_FIN.TITULO_PAGAR_MODALIDADE M",
             "  JOIN KALDO_FIN.TITULO_PAGAR T ON T.SEQUENCIAL_TITULO_PAGAR = M.SEQUENCIAL_TITULO_PAGAR",
             "  JOIN KALDO_MAT.FORNECEDOR F ON F.CODIGO_FORNECEDOR = T.CODIGO_FORNECEDOR",
             "  LEFT JOIN KALDO_FIN.CONTA_CORRENTE_ENTIDADE CCE ON CCE.ID_CONTA_CORRENTE_ENTIDADE =",
             "       (SELECT MIN(X.ID_CONTA_CORRENTE_ENTIDADE) FROM KALDO_FIN.CONTA_CORRENTE_ENTIDADE X",
             "         WHERE X.ID_ENTIDADE = F.ID_ENTIDADE AND X.ATIVA = 1)",
             "  LEFT JOIN KALDO_FIN.BANCO BF ON BF.CODIGO_BANCO = F.CODIGO_BANCO",
             "  LEFT JOIN KALDO_FIN.BANCO BM ON BM.CODIGO_BANCO = M.CODIGO_BANCO_MODALIDADE",
             "  LEFT JOIN KALDO_RH.PARAMETRO_PAGAMENTO_INSS PI ON PI.ID_PARAMETRO_PAGAMENTO_INSS = M.ID_PARAMETRO_PAGAMENTO_INSS",
             " WHERE M.SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL_TITULO_PAGAR",
             " ORDER BY M.ID_TITULO_PAGAR_MODALIDADE"})
        sql.push_back(l);
    Q_Titulo_Modalidade->sql = sql;
    Upd_Titulo_Modalidade = create<data::UpdateSql>("Upd_Titulo_Modalidade");
    std::string sets, cols, vals;
    for (const std::string& c : colunasModalidade()) {
        // The key is left out of the SET list because the WHERE clause finds the row by it, but it
        // stays in the INSERT. The text starts as "SEQUENCIAL_TITULO_PAGAR =
        // :SEQUENCIAL_TITULO_PAGAR, VALOR = :VALOR". All columns are written on each update,
        // including those the query filled from the supplier.
        if (c != "ID_TITULO_PAGAR_MODALIDADE") sets += std::string(sets.empty() ? "" : ", ") + c + " = :" + c;
        cols += std::string(cols.empty() ? "" : ", ") + c;
        vals += std::string(vals.empty() ? "" : ", ") + ":" + c;
    }
    // The OLD_ parameter carries the key as it was read, so the statement still finds its row
    // whatever the current field holds.
    Upd_Titulo_Modalidade->modifySql = {"/*PRG #4044*/ UPDATE KALDO_FIN.TITULO_PAGAR_MODALIDADE SET " + sets,
                                        " WHERE ID_TITULO_PAGAR_MODALIDADE = :OLD_ID_TITULO_PAGAR_MODALIDADE"};
    Upd_Titulo_Modalidade->insertSql = {"/*PRG #4044*/ INSERT INTO KALDO_FIN.TITULO_PAGAR_MODALIDADE (" + cols + ")",
                                        "VALUES (" + vals + ")"};
    Upd_Titulo_Modalidade->deleteSql = {"/*PRG #4044*/ DELETE FROM KALDO_FIN.TITULO_PAGAR_MODALIDADE",
                                        " WHERE ID_TITULO_PAGAR_MODALIDADE = :OLD_ID_TITULO_PAGAR_MODALIDADE"};
    Q_Titulo_Modalidade->setCachedUpdates(true);
    // The query joins several tables, so these handwritten statements decide what is stored; the
    // joined names and the totals never reach the database.
    Q_Titulo_Modalidade->setUpdateObject(Upd_Titulo_Modalidade);
    DS_Titulo_Modalidade = create<data::DataSource>("DS_Titulo_Modalidade", Q_Titulo_Modalidade);
    Q_Total_Modalidade = create<data::Query>("Q_Total_Modalidade", "Data_Base");
    // Selecting from DUAL with NVL gives exactly one row even for a title without modalities, so
    // its readers need no empty check. VALOR_TOTAL leaves out rejected modalities, and EXISTS
    // counts a modality once however many items it has. With modalities of 500, 300 rejected and
    // 200 already paid, VALOR_TOTAL is 700 and VALOR_MODALIDADE_BAIXADA is 200.
    Q_Total_Modalidade->sql = {
        "/*PRG #4044*/ SELECT NVL((SELECT SUM(M.VALOR) FROM KALDO_FIN.TITULO_PAGAR_MODALIDADE M",
        "                         WHERE M.SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL_TITULO_PAGAR), 0)",
        "     - NVL((SELECT SUM(M.VALOR) FROM KALDO_FIN.TITULO_PAGAR_MODALIDADE M",
        "             WHERE M.SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL_TITULO_PAGAR AND EXISTS (SELECT 1",
        "               FROM KALDO_FIN.ITEM_PAGAMENTO_ELETRONICO I WHERE I.ID_TITULO_PAGAR_MODALIDADE =",
        "               M.ID_TITULO_PAGAR_MODALIDADE AND I.RETORNO = 'R')), 0) VALOR_TOTAL,",
        "       NVL((SELECT SUM(M.VALOR) FROM KALDO_FIN.TITULO_PAGAR_MODALIDADE M",
        "             WHERE M.SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL_TITULO_PAGAR AND EXISTS (SELECT 1",
        "               FROM KALDO_FIN.PAGAMENTO_TITULO P WHERE P.ID_TITULO_PAGAR_MODALIDADE =",
        "               M.ID_TITULO_PAGAR_MODALIDADE)), 0) VALOR_MODALIDADE_BAIXADA",
        "  FROM DUAL"};
    DS_Total_Modalidade = create<data::DataSource>("DS_Total_Modalidade", Q_Total_Modalidade);

    auto* topo = create<ui::Panel>("PanelModalidade", TabSheet4);
    topo->setAlign(ui::Align::Top);
    create<ui::Label>("LabelValorCarteira", topo, "Valor Carteira");
    // The label is bound to the title's data source in the list form, so it follows the
    // VALOR_CARTEIRA that Q_Titulo_ModalidadeAfterOpen puts in the record.
    DBTextValorCarteira = liga(create<ui::DbLabel>("DBTextValorCarteira", topo), lista_.DS_TituloPagar, "VALOR_CARTEIRA");
    SpeedButton1 = create<ui::Button>("SpeedButton1", topo, "Ad&iciona");
    SpeedButton2 = create<ui::Button>("SpeedButton2", topo, "&Modifica");
    SpeedButton3 = create<ui::Button>("SpeedButton3", topo, "Excl&ui");
    DBGrid3 = create<ui::Grid>("DBGrid3", TabSheet4);
    DBGrid3->setAlign(ui::Align::Client);
    DBGrid3->setDataSource(DS_Titulo_Modalidade);
    // Rows are changed only through the modality window, which leads them through the handlers
    // below.
    DBGrid3->setReadOnly(true);
    for (auto [c, t] : std::initializer_list<std::pair<const char*, const char*>>{
             {"CODIGO_BANCO_MODALIDADE", "Banco"},
             {"MODALIDADE_PAGAMENTO", "Modalidade"},
             {"DESCRICAO_MODALIDADE", "Descrição"},
             {"VALOR", "Valor"},
             {"CODIGO_BANCO_FORNECEDOR", "Banco Fornecedor"},
             {"CODIGO_AGENCIA_FORNECEDOR", "Agência"},
             {"DIGITO_AGENCIA_FORNECEDOR", "Dígito"},
             {"CONTA_CORRENTE_FORNECEDOR", "Conta Corrente"},
             {"DIGITO_CONTA_FORNECEDOR", "Dígito"}})
        DBGrid3->addColumn(c, t);
    PopupModalidade = create<ui::Menu>("PopupModalidade");
    MenuItem1 = PopupModalidade->addItem("MenuItem1", "Ad&iciona");
    MenuItem2 = PopupModalidade->addItem("MenuItem2", "&Modifica");
    MenuItem3 = PopupModalidade->addItem("MenuItem3", "Excl&ui");
    DBGrid3->setPopupMenu(PopupModalidade);

    // This handler runs at each opening, so every refresh of the list also recalculates the free
    // value and the wallet value of the title.
    Q_Titulo_Modalidade->afterOpen = [this](data::Dataset&) { Q_Titulo_ModalidadeAfterOpen(); };
    Q_Titulo_Modalidade->afterInsert = [this](data::Dataset&) { Q_Titulo_ModalidadeAfterInsert(); };
    Q_Titulo_Modalidade->beforePost = [this](data::Dataset&) { Q_Titulo_ModalidadeBeforePost(); };
    SpeedButton1->onClick = [this] { SpeedButton1Click(); };
    SpeedButton2->onClick = [this] { SpeedButton2Click(); };
    SpeedButton3->onClick = [this] { SpeedButton3Click(); };
    // The menu items press the buttons instead of repeating their work, so both ways share one
    // handler.
    MenuItem1->onClick = [this] { SpeedButton1->click(); };
    MenuItem2->onClick = [this] { SpeedButton2->click(); };
    MenuItem3->onClick = [this] { SpeedButton3->click(); };
    // A double click acts as "Modifica", and only while that button is enabled.
    DBGrid3->view()->onDblClick = [this] {
        if (SpeedButton2->enabled()) SpeedButton2->click();
    };
}

// Opens the title's payments, either all of them or only those not tied to a modality. The caller
// chooses which view stays behind in Q_Baixa, since the same dataset is used for both.
void TF_Titulo_Pagar_Detalhe::AbreBaixa(bool semModalidade) {
    Q_Baixa->close();
    // The filter below replaces a marker inside the text, so the base text is put back first.
    // Otherwise the filter of an earlier call would still be there when all payments are wanted.
    Q_Baixa->sql.setText(sql_baixa.empty() ? Q_Baixa->text() : sql_baixa);
    if (semModalidade)
        U_KALDO::SubstituiTextoSQL(*Q_Baixa, "/*FILTRO*/", "AND pagamento_titulo.id_titulo_pagar_modalidade is null");
    Q_Baixa->paramByName("SEQUENCIAL").setValue(campo("SEQUENCIAL_TITULO_PAGAR").value());
    // The date comes from the database server and has no time part, so the clock of the
    // workstation does not matter.
    Q_Baixa->paramByName("HOJE").setValue(Value(U_KALDO::ServerDateTime().dateOnly()));
    Q_Baixa->open();
}

// Leaves Q_Baixa open with the filter on and positioned at its end. The caller has to run
// AbreBaixa(false) afterwards to bring back the full list.
double TF_Titulo_Pagar_Detalhe::TotalBaixasSemModalidade() {
    AbreBaixa(true);
    double total = 0;
    for (Q_Baixa->first(); !Q_Baixa->eof(); Q_Baixa->next()) {
        double v = numero(Q_Baixa->fieldByName("VALOR_BRUTO"));
        // A reversal is subtracted instead of added: rows of 100, 40 and a reversal of 40 give a
        // total of 100.
        total += inteiro(Q_Baixa->fieldByName("ESTORNO").value()) != 0 ? -v : v;
    }
    return total;
}

// Works out how much of the title is still free for modalities, then enables the controls and
// updates the wallet value from it. Despite being an open handler it can save the title, so
// opening the list is not a pure read.
void TF_Titulo_Pagar_Detalhe::Q_Titulo_ModalidadeAfterOpen() {
    // amounts are typed with their cents ("1560,40", not "1560,4")
    for (const char* c : {"VALOR", "VALOR_DOCUMENTO", "VALOR_HONORARIO", "VALOR_OUTRAS_ENTIDADES",
                          "VALOR_RECEITA_BRUTA_ACUMULADA"})
        if (data::Field* f = Q_Titulo_Modalidade->findField(c)) {
            f->setDisplayFormat("##,###,##0.00");
            f->setEditFormat("0.00");
        }
    // Without a current title there is nothing to calculate; only the display formats are set.
    if (!T().active() || T().isEmpty()) return;
    // Payments tied to a modality are not subtracted here, because their modality is already part
    // of lancado and the same money would be taken off twice. With a net value of 1000 and 200
    // paid without a modality, aberto is 800.
    double aberto = ValorLiquidoCalculado() - TotalBaixasSemModalidade();
    // Undoes the filtered opening made by TotalBaixasSemModalidade.
    AbreBaixa(false);
    data::Query& m = *Q_Titulo_Modalidade;
    // The totals are columns of the rows, so an empty list has none to read and counts as 0. A
    // rejected modality gives its amount back: with 500 launched and 100 of it rejected, lancado
    // is 400, and an aberto of 800 leaves 400 free.
    double lancado = m.isEmpty() ? 0 : numero(m.fieldByName("VALOR_TOTAL_LANCADO")) - numero(m.fieldByName("VALOR_TOTAL_REJEITADO"));
    double livre = aberto - lancado;
    SpeedButton1->setEnabled(livre > 0 && !v_nota_entrada_fechado);
    // Once the title has a settlement date, its wallet value is no longer touched.
    if (campo("DATA_BAIXA").isNull()) {
        auto guarda = [&](double carteira) {
            editaTitulo();
            // The wallet value never goes below zero: if the modalities exceed the open amount by
            // 50, it is stored as 0 and not as -50.
            campo("VALOR_CARTEIRA").setFloat(std::max(0.0, carteira));
            Calcula_Valor_Liquido();
            // a window opened read-only never writes
            if (T().state() != data::DatasetState::Edit || SomenteLeitura()) return;
            // The flag must be up only during this one save. It is lowered on the failure path
            // too, before the error goes on, so that later saves of the title do not run with it
            // still set.
            lista_.v_atualiza_modalidade = true;
            try {
                gravaTitulo();
            } catch (...) {
                lista_.v_atualiza_modalidade = false;
                throw;
            }
            lista_.v_atualiza_modalidade = false;
            // Puts the title back into editing after the save, so the user can go on typing.
            editaTitulo();
        };
        // Without modalities the whole open amount is in the wallet, even if that means storing 0.
        // With modalities, the wallet is recalculated only while something is open; otherwise the
        // stored value stays as it is.
        if (m.isEmpty()) guarda(aberto);
        else if (aberto > 0) guarda(livre);
    }
    // The payee of the title can be changed only while no modality exists.
    habilita({edtFavorecido, btnFavorecido}, m.isEmpty());
}

void TF_Titulo_Pagar_Detalhe::Q_Titulo_ModalidadeAfterInsert() {
    data::Query& m = *Q_Titulo_Modalidade;
    // The key is taken from the sequence as soon as the row is created, before the user confirms
    // it, so a cancelled insert leaves a gap in the numbering.
    m.fieldByName("ID_TITULO_PAGAR_MODALIDADE")
        .setInteger(U_KALDO::ProximoSequencial("KALDO_FIN.SQ_TITULO_PAGAR_MODALIDADE"));
    m.fieldByName("SEQUENCIAL_TITULO_PAGAR").setValue(campo("SEQUENCIAL_TITULO_PAGAR").value());
    m.fieldByName("MODALIDADE_PAGAMENTO").setString("01");
    m.fieldByName("DESCRICAO_MODALIDADE").setString("Crédito Conta Corrente");
    for (const char* c : {"VALOR_RECEITA_BRUTA_ACUMULADA", "PAGAMENTO_FGTS", "VALOR_OUTRAS_ENTIDADES"})
        m.fieldByName(c).setInteger(0);
    m.fieldByName("CODIGO_INDICE").setInteger(1);
    // The totals are read again from the database here, since modalities may have changed since
    // the query was last opened.
    reabre(*Q_Total_Modalidade, "SEQUENCIAL_TITULO_PAGAR", campo("SEQUENCIAL_TITULO_PAGAR").value());
    // Proposes the updated value less the modalities that are launched but not yet paid; rejected
    // ones do not count. With an updated value of 800, a VALOR_TOTAL of 700 and 200 already paid,
    // the proposal is 800 - (700 - 200) = 300.
    m.fieldByName("VALOR").setFloat(numero(campo("VALOR_ATUALIZADO")) -
                                    (numero(Q_Total_Modalidade->fieldByName("VALOR_TOTAL")) -
                                     numero(Q_Total_Modalidade->fieldByName("VALOR_MODALIDADE_BAIXADA"))));
    // The supplier code is read from the edit box, so the text on screen decides, not the stored
    // title.
    Value tipo = U_KALDO::detail::valor(
        {"/*PRG #4044*/ SELECT TIPO_CONTA FROM KALDO_MAT.FORNECEDOR WHERE CODIGO_FORNECEDOR = :F"},
        {{"F", Value(rtl::trim(DBEdit2->text()))}});
    // Only "2" is carried over from the supplier; a missing supplier or any other account type
    // becomes "1".
    m.fieldByName("TIPO_CONTA").setString(data::valueAsString(tipo) == "2" ? "2" : "1");
}

// Copies the row and the title's amounts into plain structures, lets the modality rules judge them
// in two rounds, and copies back what the rules changed. The bank checks come first and the value
// checks second, because the window may fill in boleto fields in between. Leaving through an
// exception is what keeps a refused row from being posted.
void TF_Titulo_Pagar_Detalhe::Q_Titulo_ModalidadeBeforePost() {
    data::Query& m = *Q_Titulo_Modalidade;
    auto texto = [&](const char* c) { return m.fieldByName(c).asString(); };
    // An empty date is passed on as nullopt and not as a zero date. The local name data does not
    // disturb data::Query or data::DatasetState, since a name before :: is never looked up as a
    // variable.
    auto data = [&](const char* c) -> std::optional<rtl::DateTime> {
        if (m.fieldByName(c).isNull()) return std::nullopt;
        return m.fieldByName(c).asDateTime();
    };
    pagar::ModalidadeEditada e;
    e.bancoModalidade = inteiroOpcional(m.fieldByName("CODIGO_BANCO_MODALIDADE"));
    e.modalidade = texto("MODALIDADE_PAGAMENTO");
    e.finalidadeDoc = texto("FINALIDADE_DOC");
    e.tipoChave = texto("TIPO_CHAVE");
    e.chavePix = texto("CHAVE_PIX");
    e.tipoConta = texto("TIPO_CONTA");
    e.pixQrCode = texto("PIX_QRCODE");
    e.razaoFavorecido = texto("RAZAO_SOCIAL_FAVORECIDO");
    e.documentoFavorecido = texto("CNPJ_CPF_FAVORECIDO");
    e.tipoPessoaFavorecido = texto("TIPO_PESSOA_FAVORECIDO");
    e.bancoFornecedor = inteiroOpcional(m.fieldByName("CODIGO_BANCO_FORNECEDOR"));
    e.agenciaFornecedor = texto("CODIGO_AGENCIA_FORNECEDOR");
    e.digitoAgencia = texto("DIGITO_AGENCIA_FORNECEDOR");
    e.contaFornecedor = texto("CONTA_CORRENTE_FORNECEDOR");
    e.digitoConta = texto("DIGITO_CONTA_FORNECEDOR");
    e.codigoBanco = inteiroOpcional(m.fieldByName("CODIGO_BANCO"));
    e.valor = numero(m.fieldByName("VALOR"));
    // The amount before this edit; a new row has none and gives 0.
    e.valorAnterior = m.fieldByName("VALOR").oldValue().isNull() ? 0 : data::valueAsFloat(m.fieldByName("VALOR").oldValue());
    e.nova = m.state() == data::DatasetState::Insert;
    // Assigned only when filled, so that the rules do not take a missing document value for an
    // amount of 0.
    if (!m.fieldByName("VALOR_DOCUMENTO").isNull()) e.valorDocumento = m.fieldByName("VALOR_DOCUMENTO").asFloat();
    e.codigoBarra = texto("CODIGO_BARRA_BOLETO");
    e.vencimentoBoleto = data("DATA_VENCIMENTO_BOLETO");
    e.pagamentoBoleto = data("DATA_PAGAMENTO_BOLETO");
    pagar::ContextoModalidade c;
    c.validaDocumento = inteiro(U_KALDO::ConfigValue("validar_cnpj_cpf")) == 1;
    // The window may not exist yet, in which case the layout keeps the default of the context.
    if (F_Titulo_Pagar_Detalhe_Modalidade) c.leiautePagfor = F_Titulo_Pagar_Detalhe_Modalidade->leiaute_pagfor;
    c.valorLiquido = numero(campo("VALOR_LIQUIDO"));
    c.valor = numero(campo("VALOR"));
    c.valorAberto = numero(campo("VALOR_ABERTO"));
    c.valorAtualizado = numero(campo("VALOR_ATUALIZADO"));

    // what the checks changed goes back into the row, also when they refuse
    auto devolve = [&] {
        auto poe = [&](const char* col, const std::string& v) {
            // Writes a column only when its text really changed, so a field the rules left alone
            // is not assigned again.
            if (texto(col) != v) m.fieldByName(col).setString(v);
        };
        poe("TIPO_CONTA", e.tipoConta);
        poe("DIGITO_AGENCIA_FORNECEDOR", e.digitoAgencia);
        poe("DIGITO_CONTA_FORNECEDOR", e.digitoConta);
        // The bank found by the rules only fills a gap; a code already in the row is kept.
        if (e.codigoBanco && m.fieldByName("CODIGO_BANCO").isNull()) m.fieldByName("CODIGO_BANCO").setInteger(*e.codigoBanco);
        if (e.limpaCodigoBarra) m.fieldByName("CODIGO_BARRA_BOLETO").clear();
        if (e.limpaTributoInss)
            for (const char* col : {"NUMERO_REFERENCIA_TRIBUTO", "CODIGO_PARAMETRO_PAG_INSS", "DESCRICAO_PARAMETRO_PAG_INSS",
                                    "ID_PARAMETRO_PAGAMENTO_INSS"})
                m.fieldByName(col).clear();
    };
    // The order matters: corrected fields are written first, then the message is shown, then the
    // focus moves, and the exception comes last because nothing after it would run.
    auto recusa = [&](const pagar::RecusaModalidade& r) {
        devolve();
        ui::messageDlg(r.recusa.texto, r.recusa.tipo, ui::Buttons_OK);
        if (F_Titulo_Pagar_Detalhe_Modalidade) {
            if (r.foco == pagar::FocoModalidade::Valor) F_Titulo_Pagar_Detalhe_Modalidade->FocaValor();
            if (r.foco == pagar::FocoModalidade::CodigoBarras) F_Titulo_Pagar_Detalhe_Modalidade->FocaCodigoBarras();
        }
        // Abort stops the post without a second error box, since the message has already been
        // shown.
        throw rtl::Abort();
    };
    if (auto r = pagar::ValidaModalidadeBanco(e, c)) recusa(*r);
    // The row must hold the corrected fields before the window works on its boleto values in the
    // next step.
    devolve();
    if (F_Titulo_Pagar_Detalhe_Modalidade) F_Titulo_Pagar_Detalhe_Modalidade->SetaValorCampoBoleto(1);
    // The totals have to be current for the value checks, which compare this modality with what is
    // already launched for the title.
    reabre(*Q_Total_Modalidade, "SEQUENCIAL_TITULO_PAGAR", campo("SEQUENCIAL_TITULO_PAGAR").value());
    c.totalLancado = numero(Q_Total_Modalidade->fieldByName("VALOR_TOTAL"));
    c.totalBaixado = numero(Q_Total_Modalidade->fieldByName("VALOR_MODALIDADE_BAIXADA"));
    // The call to the window may have changed these fields in the row, so they are read again; the
    // copies made at the top could be out of date.
    e.valor = numero(m.fieldByName("VALOR"));
    if (!m.fieldByName("VALOR_DOCUMENTO").isNull()) e.valorDocumento = m.fieldByName("VALOR_DOCUMENTO").asFloat();
    e.codigoBarra = texto("CODIGO_BARRA_BOLETO");
    if (auto r = pagar::ValidaModalidadeValores(e, c)) recusa(*r);
    // The second round can change the structure too, so its results are copied back before the
    // post goes on.
    devolve();
}

void TF_Titulo_Pagar_Detalhe::ReabreModalidades() {
    // Opening this query runs Q_Titulo_ModalidadeAfterOpen, so the refresh also updates the wallet
    // value and the state of the "Adiciona" button.
    reabre(*Q_Titulo_Modalidade, "SEQUENCIAL_TITULO_PAGAR", campo("SEQUENCIAL_TITULO_PAGAR").value());
    reabre(*Q_Total_Modalidade, "SEQUENCIAL_TITULO_PAGAR", campo("SEQUENCIAL_TITULO_PAGAR").value());
}

void TF_Titulo_Pagar_Detalhe::SpeedButton1Click() {
    // The popup menu reaches this handler as well, so the button's state is tested here.
    if (!SpeedButton1->enabled()) return;
    // Pending changes of the title are saved before the modality is created, because the new row
    // takes its key and its proposed amount from the title. The qualified call runs the base class
    // version of Grava and not an override.
    if (editando()) {
        if (modoDevolucao()) Gravar();
        else {
            TF_DetailGrid2::Grava();
            editaTitulo();
        }
    }
    if (modoDevolucao()) {
        // In this mode the dataset is put into insert here and the window only shows it; otherwise
        // NovoRegistro of the window does the whole job. Either way the insert runs
        // Q_Titulo_ModalidadeAfterInsert.
        Q_Titulo_Modalidade->insert();
        F_Titulo_Pagar_Detalhe_Modalidade->showModal();
    } else {
        F_Titulo_Pagar_Detalhe_Modalidade->NovoRegistro(*Q_Titulo_Modalidade);
    }
    // The save above may have ended the editing of the title, so it is resumed unless the entry
    // note is closed.
    if (!v_nota_entrada_fechado) editaTitulo();
    ReabreModalidades();
}

void TF_Titulo_Pagar_Detalhe::SpeedButton2Click() {
    if (Q_Titulo_Modalidade->isEmpty()) return;
    // A title that is still new is stored first, so that the modality has a title row to refer to.
    if (inserindo()) {
        gravaTitulo();
        editaTitulo();
    }
    if (modoDevolucao()) {
        Q_Titulo_Modalidade->edit();
        F_Titulo_Pagar_Detalhe_Modalidade->showModal();
    } else {
        F_Titulo_Pagar_Detalhe_Modalidade->AlteraRegistro(*Q_Titulo_Modalidade);
    }
    ReabreModalidades();
}

void TF_Titulo_Pagar_Detalhe::SpeedButton3Click() {
    if (!SpeedButton3->enabled() || Q_Titulo_Modalidade->isEmpty()) return;
    if (modoDevolucao()) {
        Q_Titulo_Modalidade->deleteRecord();
    } else {
        F_Titulo_Pagar_Detalhe_Modalidade->ExcluiRegistro(*Q_Titulo_Modalidade);
        // Reading the list again frees the deleted amount, because the open handler recalculates
        // the wallet value. The other branch leaves the dataset as it is after the deletion.
        reabre(*Q_Titulo_Modalidade, "SEQUENCIAL_TITULO_PAGAR", campo("SEQUENCIAL_TITULO_PAGAR").value());
    }
    reabre(*Q_Total_Modalidade, "SEQUENCIAL_TITULO_PAGAR", campo("SEQUENCIAL_TITULO_PAGAR").value());
}
