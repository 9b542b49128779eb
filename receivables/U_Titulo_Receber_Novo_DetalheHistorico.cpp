// The tabs of a title that are only read: its settlements with the currency summary, the
// conversions it took part in, its gain or loss in another index and its cancelled
// settlements; and the tab change that loads them.
#include "receivables/U_Titulo_Receber_Novo_Detalhe.h"

#include "framework/bases/U_EntryGrid.h"
#include "framework/routines/Chaves.h"
#include "framework/routines/Consulta.h"
#include "framework/routines/Sessao.h"
#include "platform/data/Field.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"
#include "receivables/U_Titulo_Receber_Novo.h"

using data::Value;

namespace {

double num(const Value& v) { return v.isNull() ? 0 : data::valueAsFloat(v); }

// The same columns for every kind of settlement of the title.
const char* const kHistorico[] = {
    "/*PRG #4050*/ SELECT * FROM (",
    "SELECT R.DATA, M.DATA DATA_CREDITO, R.CODIGO_TIPO_BAIXA TIPO_BAIXA, TB.DESCRICAO DESCRICAO_BAIXA,",
    "       M.CODIGO_ESPECIE_MOVIMENTO ESPECIE, NVL(M.DOCUMENTO, '0') DOCUMENTO, NVL(M.DATA, R.DATA) DATA_LIQUIDACAO,",
    "       NVL(A.CODIGO_BANCO, 0) BANCO, A.CODIGO_AGENCIA AGENCIA, NVL(C.NUMERO_CONTA, '0') CONTA, 'Aprovação' SITUACAO,",
    "       KALDO_FIN.PKG_TITULO_RECEBER.CODIGO_TRANSACAO(R.SEQUENCIAL_TITULO_RECEBER, TB.TIPO) ID_TRANSACAO_LIQUIDACAO,",
    "       I.CIFRA, R.VALOR_BRUTO VALOR, NVL(R.ACRESCIMO1, 0) + NVL(R.ACRESCIMO2, 0) ACRESCIMOS,",
    "       NVL(R.DESCONTO1, 0) + NVL(R.DESCONTO2, 0) DESCONTOS, R.VALOR_LIQUIDO, R.VALOR_COTACAO, R.USUARIO,",
    "       R.DATA_CRIACAO, NULL NUMERO_COMPROVANTE_RETENCAO, NULL DATA_PAGAMENTO, NULL NUMERO_FATURA, NULL OBSERVACAO",
    "  FROM KALDO_FIN.RECEBIMENTO_TITULO R",
    "  LEFT JOIN KALDO_FIN.MOVIMENTO_BANCARIO M ON M.SEQUENCIAL_MOVIMENTO_BANCARIO = R.SEQUENCIAL_MOVIMENTO_BANCARIO",
    "  LEFT JOIN KALDO_FIN.CONTA_CORRENTE C ON C.SEQUENCIAL_CONTA_CORRENTE = M.SEQUENCIAL_CONTA_CORRENTE",
    "  LEFT JOIN KALDO_FIN.AGENCIA A ON A.SEQUENCIAL_AGENCIA = C.SEQUENCIAL_AGENCIA",
    "  LEFT JOIN KALDO_FIN.TIPO_BAIXA TB ON TB.CODIGO_TIPO_BAIXA = R.CODIGO_TIPO_BAIXA",
    "  LEFT JOIN KALDO_FIN.INDICE I ON I.CODIGO_INDICE = R.MOEDA_RECEBIMENTO",
    " WHERE R.SEQUENCIAL_TITULO_RECEBER = :CHAVE",
    "UNION ALL",
    "SELECT F.DATA, NULL, F.CODIGO_TIPO_BAIXA, TB.DESCRICAO, 'FAT', T.NUMERO_TITULO, NULL, 0, NULL, '0', 'Aprovação',",
    "       KALDO_FIN.PKG_TITULO_RECEBER.CODIGO_TRANSACAO(F.SEQUENCIAL_TITULO_RECEBER, TB.TIPO), I.CIFRA, F.VALOR_BRUTO,",
    "       NVL(F.ACRESCIMO1, 0) + NVL(F.ACRESCIMO2, 0), NVL(F.DESCONTO1, 0) + NVL(F.DESCONTO2, 0), F.VALOR_LIQUIDO,",
    "       F.VALOR_COTACAO, F.USUARIO, F.DATA_CRIACAO, F.NUMERO_COMPROVANTE_RETENCAO, F.DATA_PAGAMENTO, F.NUMERO_FATURA,",
    "       SUBSTR(F.OBSERVACAO, 1, 240)",
    "  FROM KALDO_FIN.RECEBIMENTO_FATURA F",
    "  JOIN KALDO_FIN.TITULO_RECEBER T ON T.SEQUENCIAL_TITULO_RECEBER = F.SEQUENCIAL_TITULO_RECEBER",
    "  LEFT JOIN KALDO_FIN.TIPO_BAIXA TB ON TB.CODIGO_TIPO_BAIXA = F.CODIGO_TIPO_BAIXA",
    "  LEFT JOIN KALDO_FIN.INDICE I ON I.CODIGO_INDICE = T.CODIGO_INDICE",
    " WHERE F.SEQUENCIAL_TITULO_RECEBER = :CHAVE",
    "UNION ALL",
    // a settlement kept on the title alone
    "SELECT T.DATA_BAIXA, NULL, T.CODIGO_TIPO_BAIXA, TB.DESCRICAO, 'BAI', T.NUMERO_TITULO, NULL, 0, NULL, '0', 'Aprovação',",
    "       KALDO_FIN.PKG_TITULO_RECEBER.CODIGO_TRANSACAO(T.SEQUENCIAL_TITULO_RECEBER, TB.TIPO), I.CIFRA, T.VALOR, 0, 0,",
    "       T.VALOR_RECEBIDO, 0, T.USUARIO_BAIXA, T.DATA_CRIACAO, NULL, NULL, NULL, NULL",
    "  FROM KALDO_FIN.TITULO_RECEBER T",
    "  LEFT JOIN KALDO_FIN.TIPO_BAIXA TB ON TB.CODIGO_TIPO_BAIXA = T.CODIGO_TIPO_BAIXA",
    "  LEFT JOIN KALDO_FIN.INDICE I ON I.CODIGO_INDICE = T.CODIGO_INDICE",
    " WHERE T.SEQUENCIAL_TITULO_RECEBER = :CHAVE AND T.DATA_BAIXA IS NOT NULL",
    "   AND NOT EXISTS (SELECT 1 FROM KALDO_FIN.RECEBIMENTO_TITULO X WHERE X.SEQUENCIAL_TITULO_RECEBER = T.SEQUENCIAL_TITULO_RECEBER)",
    "   AND NOT EXISTS (SELECT 1 FROM KALDO_FIN.RECEBIMENTO_FATURA X WHERE X.SEQUENCIAL_TITULO_RECEBER = T.SEQUENCIAL_TITULO_RECEBER)",
    ") ORDER BY DATA, BANCO"};

} // namespace

void TF_Titulo_Receber_Novo_Detalhe::CriaAbasHistorico() {
    data::DataSource* dsTitulo = lista_ ? lista_->DS_Titulo_Receber : nullptr;
    // Settlements and the currency summary
    TabSheetHistorico = create<ui::TabSheet>("TabSheetHistorico", PageControl1, "Histórico Recebimento");
    Q_Baixa = create<data::Query>("Q_Baixa", "Data_Base");
    for (const char* l : kHistorico) Q_Baixa->sql.add(l);
    Q_Baixa->beforeOpen = [this](data::Dataset&) { Q_Baixa->paramByName("CHAVE").setFloat(CHAVE); };
    DS_Baixa = create<data::DataSource>("DS_Baixa", Q_Baixa);
    pnlResumo = create<ui::Panel>("pnlResumo", TabSheetHistorico);
    pnlResumo->setAlign(ui::Align::Bottom);
    lblMoedaNacional = create<ui::Label>("lblMoedaNacional", pnlResumo, "Moeda Nacional");
    lblMoedaTitulo = create<ui::Label>("lblMoedaTitulo", pnlResumo, "");
    for (auto [rotulo, nome, campo, nomeTitulo, campoTitulo] :
         std::initializer_list<std::tuple<const char*, const char*, const char*, const char*, const char*>>{
             {"Original", "edtOriginal", "VALOR_CONVERTIDO", "edtOriginalMoeda", "VALOR_TOTAL_CONVERTIDO"},
             {"Em Aberto", "edtEmAberto", "VALOR_ABERTO", "edtEmAbertoMoeda", "VALOR_ABERTO_DOLAR"},
             {"Atualizado", "edtAtualizado", "VALOR_ATUALIZADO", "edtAtualizadoMoeda", "VALOR_ATUALIZADO_DOLAR"},
             {"Cotação", "edtCotacao", "COTACAO_HOJE", "edtCambio", "VALOR_CAMBIO"}}) {
        create<ui::Label>(std::string("lbl") + nome, pnlResumo, rotulo);
        for (auto [n, c] : {std::pair{nome, campo}, std::pair{nomeTitulo, campoTitulo}}) {
            auto* e = create<ui::DbEdit>(n, pnlResumo);
            e->setReadOnly(true);
            if (dsTitulo) {
                e->setDataSource(dsTitulo);
                e->setDataField(c);
            }
        }
    }
    lblLiquidado = create<ui::Label>("lblLiquidado", pnlResumo, "Liquidado");
    edtLiquidadoN = create<ui::Edit>("edtLiquidadoN", pnlResumo);
    edtLiquidadoDolar = create<ui::Edit>("edtLiquidadoDolar", pnlResumo);
    for (ui::Edit* e : {edtLiquidadoN, edtLiquidadoDolar}) e->setReadOnly(true);
    DBGrid1 = create<ui::Grid>("DBGrid1", TabSheetHistorico);
    DBGrid1->setAlign(ui::Align::Client);
    DBGrid1->setDataSource(DS_Baixa);
    DBGrid1->setReadOnly(true);
    for (auto [campo, titulo] : std::initializer_list<std::pair<const char*, const char*>>{
             {"DATA", "Recebimento"}, {"DATA_CREDITO", "Crédito Conta"}, {"TIPO_BAIXA", "Tipo Baixa"},
             {"DESCRICAO_BAIXA", "Descrição"}, {"ESPECIE", "Espécie"}, {"DOCUMENTO", "Documento"}, {"BANCO", "Banco"},
             {"AGENCIA", "Agência"}, {"CONTA", "Conta"}, {"SITUACAO", "Situação"},
             {"ID_TRANSACAO_LIQUIDACAO", "Código Transação"}, {"CIFRA", "Moeda"}, {"VALOR", "Valor"},
             {"ACRESCIMOS", "Acréscimos"}, {"DESCONTOS", "Descontos"}, {"VALOR_LIQUIDO", "Valor Líquido"},
             {"VALOR_COTACAO", "Cotação"}, {"USUARIO", "Usuário"}, {"DATA_CRIACAO", "Data Criação"},
             {"NUMERO_COMPROVANTE_RETENCAO", "Comprov. Retenção"}, {"DATA_PAGAMENTO", "Data Pagto"},
             {"NUMERO_FATURA", "Fatura"}, {"OBSERVACAO", "Observação"}})
        DBGrid1->view()->addColumn(campo, titulo);
    for (const char* c : {"VALOR", "ACRESCIMOS", "DESCONTOS", "VALOR_LIQUIDO"})
        DBGrid1->view()->columnByFieldName(c)->displayFormat = "##,###,##0.00";
    DBGrid1->view()->onTitleClick = [this](ui::GridColumn* c) { OrdenaGridClausula(DBGrid1, c); };

    // Conversions
    TabSheetConversao = create<ui::TabSheet>("TabSheetConversao", PageControl1, "Conversão");
    Q_Conversao = create<data::Query>("Q_Conversao", "Data_Base");
    Q_Conversao->sql = {"/*PRG #4050*/ SELECT DISTINCT SEQUENCIAL_CONVERSAO FROM KALDO_FIN.ITEM_CONVERSAO_RECEBER",
                        " WHERE (SEQUENCIAL_TITULO_ORIGEM = :CHAVE OR SEQUENCIAL_TITULO_DESTINO = :CHAVE)",
                        "   AND SEQUENCIAL_CONVERSAO IS NOT NULL ORDER BY SEQUENCIAL_CONVERSAO"};
    const std::string colunas = "T.CODIGO_EMPRESA, T.SEQUENCIAL_TITULO_RECEBER, T.CODIGO_INDICE, E.CODIGO_ESPECIE, "
                                "T.NUMERO_TITULO, T.DATA_VENCIMENTO, T.VALOR";
    Q_Origem = create<data::Query>("Q_Origem", "Data_Base");
    Q_Origem->sql = {"/*PRG #4050*/ SELECT DISTINCT " + colunas + " FROM KALDO_FIN.ITEM_CONVERSAO_RECEBER IC",
                     "  JOIN KALDO_FIN.V_TITULO_RECEBER T ON T.SEQUENCIAL_TITULO_RECEBER = IC.SEQUENCIAL_TITULO_ORIGEM",
                     "  LEFT JOIN KALDO_FIN.ESPECIE_TITULO E ON E.SEQUENCIAL_ESPECIE_TITULO = T.SEQUENCIAL_ESPECIE_TITULO",
                     " WHERE IC.SEQUENCIAL_CONVERSAO IN (SELECT NUMERO FROM KALDO.CLAUSULA_IN WHERE CHAVE = 50)",
                     " ORDER BY T.SEQUENCIAL_TITULO_RECEBER"};
    Q_Destino = create<data::Query>("Q_Destino", "Data_Base");
    Q_Destino->sql = {"/*PRG #4050*/ SELECT DISTINCT T.CODIGO_EMPRESA_LOCAL, " + colunas +
                          " FROM KALDO_FIN.ITEM_CONVERSAO_RECEBER IC",
                      "  JOIN KALDO_FIN.V_TITULO_RECEBER T ON T.SEQUENCIAL_TITULO_RECEBER = IC.SEQUENCIAL_TITULO_DESTINO",
                      "  LEFT JOIN KALDO_FIN.ESPECIE_TITULO E ON E.SEQUENCIAL_ESPECIE_TITULO = T.SEQUENCIAL_ESPECIE_TITULO",
                      " WHERE IC.SEQUENCIAL_CONVERSAO = :CONVERSAO ORDER BY T.SEQUENCIAL_TITULO_RECEBER"};
    auto grade = [&](const char* nome, data::Query* q, ui::Align a,
                     std::initializer_list<std::pair<const char*, const char*>> cols) {
        auto* g = create<ui::Grid>(nome, TabSheetConversao);
        g->setAlign(a);
        g->setDataSource(create<data::DataSource>(std::string("DS_") + q->name, q));
        g->setReadOnly(true);
        for (auto [c, t] : cols) g->view()->addColumn(c, t);
        g->view()->columnByFieldName("VALOR")->displayFormat = ",0.00";
        return g;
    };
    grdOrigem = grade("grdOrigem", Q_Origem, ui::Align::Top,
                      {{"CODIGO_EMPRESA", "Empresa"}, {"SEQUENCIAL_TITULO_RECEBER", "Chave"}, {"CODIGO_INDICE", "Índice"},
                       {"CODIGO_ESPECIE", "Espécie"}, {"NUMERO_TITULO", "Número Título"},
                       {"DATA_VENCIMENTO", "Vencimento"}, {"VALOR", "Valor"}});
    grdDestino = grade("grdDestino", Q_Destino, ui::Align::Client,
                       {{"CODIGO_EMPRESA_LOCAL", "Local"}, {"CODIGO_EMPRESA", "Empresa"},
                        {"SEQUENCIAL_TITULO_RECEBER", "Chave"}, {"CODIGO_INDICE", "Índice"}, {"CODIGO_ESPECIE", "Espécie"},
                        {"NUMERO_TITULO", "Número Título"}, {"DATA_VENCIMENTO", "Vencimento"}, {"VALOR", "Valor"}});

    // Gain or loss in another index
    TabSheetLucrosPerdas = create<ui::TabSheet>("TabSheetLucrosPerdas", PageControl1, "Lucros e Perdas");
    TabSheetLucrosPerdas->setTabVisible(false);
    create<ui::Label>("lblValorLucroPerda", TabSheetLucrosPerdas, "Valor");
    edtValorLucroPerda = create<ui::DbEdit>("edtValorLucroPerda", TabSheetLucrosPerdas);
    create<ui::Label>("lblIndiceLucroPerda", TabSheetLucrosPerdas, "Índice");
    DBLookupComboBox3 = create<ui::DbComboBox>("DBLookupComboBox3", TabSheetLucrosPerdas);
    create<ui::Label>("lblDataLucroPerda", TabSheetLucrosPerdas, "Data");
    dtLucroPerda = create<ui::DbDateEdit>("dtLucroPerda", TabSheetLucrosPerdas);
    if (dsTitulo) {
        for (auto [c, campo] : std::initializer_list<std::pair<ui::DataAware*, const char*>>{
                 {edtValorLucroPerda, "VALOR_LUCRO_PERDA"},
                 {DBLookupComboBox3, "CODIGO_INDICE_LUCRO_PERDA"},
                 {dtLucroPerda, "DATA_LUCRO_PERDA"}}) {
            c->setDataSource(dsTitulo);
            c->setDataField(campo);
        }
    }
    DBLookupComboBox3->onExit = [this] { DBLookupComboBox3Exit(); };

    // Cancelled settlements
    TabSheetCancelamento = create<ui::TabSheet>("TabSheetCancelamento", PageControl1, "Hist. Cancelamento Baixa");
    Q_HistCancelamentoBaixa = create<data::Query>("Q_HistCancelamentoBaixa", "Data_Base");
    Q_HistCancelamentoBaixa->sql = {"/*PRG #4050*/ SELECT NUMERO_TITULO, DATA_CANCELAMENTO, USUARIO, DATA_BAIXA, VALOR",
                                    "  FROM KALDO_FIN.V_CANCELAMENTO_TIT_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = :CHAVE",
                                    " ORDER BY DATA_CANCELAMENTO"};
    Q_HistCancelamentoBaixa->beforeOpen = [this](data::Dataset&) {
        Q_HistCancelamentoBaixa->paramByName("CHAVE").setFloat(CHAVE);
    };
    auto* g = create<ui::Grid>("grdCancelamento", TabSheetCancelamento);
    g->setAlign(ui::Align::Client);
    g->setDataSource(create<data::DataSource>("DS_HistCancelamentoBaixa", Q_HistCancelamentoBaixa));
    g->setReadOnly(true);
    for (auto [c, t] : std::initializer_list<std::pair<const char*, const char*>>{
             {"NUMERO_TITULO", "Título"}, {"DATA_CANCELAMENTO", "Cancelamento"}, {"USUARIO", "Usuário"},
             {"DATA_BAIXA", "Baixa"}, {"VALOR", "Valor"}})
        g->view()->addColumn(c, t);
    g->view()->columnByFieldName("VALOR")->displayFormat = ",0.00";
}

// The settlements, the summary in national currency and the cancelled settlements.
void TF_Titulo_Receber_Novo_Detalhe::ReabreHistorico() {
    for (data::Query* q : {Q_Baixa, Q_HistCancelamentoBaixa}) {
        q->close();
        q->open();
    }
    ValorLiquidoN = ValorLiquidoDolar = 0;
    for (Q_Baixa->first(); !Q_Baixa->eof(); Q_Baixa->next()) {
        const double liquido = num(Q_Baixa->fieldByName("VALOR_LIQUIDO").value());
        const double cotacao = num(Q_Baixa->fieldByName("VALOR_COTACAO").value());
        ValorLiquidoN += liquido;
        ValorLiquidoDolar += cotacao > 0 ? liquido / cotacao : liquido;
    }
    Q_Baixa->first();
    edtLiquidadoN->setText(rtl::formatFloat(",0.00", ValorLiquidoN));
    edtLiquidadoDolar->setText(rtl::formatFloat(",0.00", ValorLiquidoDolar));
    if (!lista_ || !T().active()) return;
    const Value nacional = U_KALDO::ConfigValue("MOEDA_NACIONAL");
    const Value cifra = U_KALDO::RetornaCampo("KALDO_FIN.INDICE", "CIFRA", "CODIGO_INDICE", "", nacional);
    lblMoedaNacional->setCaption("Moeda Nacional (" + (cifra.isNull() ? std::string() : data::valueAsString(cifra)) + ") ");
    const bool estrangeira = !campo("CODIGO_INDICE").isNull() && num(campo("CODIGO_INDICE").value()) != num(nacional);
    lblMoedaTitulo->setVisible(estrangeira);
    lblMoedaTitulo->setCaption(campo("CIFRA").asString());
    for (const char* n : {"edtOriginalMoeda", "edtEmAbertoMoeda", "edtAtualizadoMoeda", "edtCotacao", "edtCambio",
                          "lbledtCotacao", "edtLiquidadoDolar"})
        if (auto* c = dynamic_cast<ui::Control*>(findComponent(n))) c->setVisible(estrangeira);
}

void TF_Titulo_Receber_Novo_Detalhe::PageControl1Change() {
    ui::TabSheet* aba = PageControl1->activePage();
    if (aba == TabSheetComentarios) {
        Q_Comentario->close();
        Q_Comentario->open();
    } else if (aba == TabSheetBoleto && lista_ && T().active()) {
        const std::string tipo = data::valueAsString(U_KALDO::RetornaCampo(
            "KALDO_FIN.ESPECIE_COBRANCA", "TIPO", "ID_ESPECIE_COBRANCA", "", campo("ID_ESPECIE_COBRANCA").value()));
        bool habilita = tipo == "CO" || campo("ORIGEM").asString() == "F";
        if (!campo("ID_ESPECIE_COBRANCA").isNull() && campo("SEQUENCIAL_NOTA_SAIDA").isNull() &&
            data::valueAsString(U_KALDO::ConfigValue("CALCULO_FATURAMENTO")) == "METODO_A")
            habilita = true;
        for (ui::Button* b : {btnVisualizaBoleto, btnEnvia, btnNovoBoleto, btnSubstituirBoleto, btnComplementar})
            b->setEnabled(habilita);
    } else if (aba == TabSheetConversao) {
        Q_Conversao->close();
        Q_Conversao->paramByName("CHAVE").setFloat(CHAVE);
        Q_Conversao->open();
        U_KALDO::LimpaClausulaIn(50);
        Value ultima;
        for (Q_Conversao->first(); !Q_Conversao->eof(); Q_Conversao->next()) {
            ultima = Q_Conversao->fieldByName("SEQUENCIAL_CONVERSAO").value();
            U_KALDO::InsereClausulaIn(50, ultima);
        }
        Q_Origem->close();
        Q_Origem->open();
        Q_Destino->close();
        Q_Destino->paramByName("CONVERSAO").setValue(ultima);
        Q_Destino->open();
    }
    AplicaTravasInstrucao();
    if (aba != TabSheetBoleto) HabilitaBotoesBoletoAutorizacao();
    if (lista_ && T().active() && editando() && num(campo("VALOR_ABERTO").value()) == 0 && ValorLiquidoN > 0)
        campo("COTACAO_HOJE").setFloat(0);
}

void TF_Titulo_Receber_Novo_Detalhe::DBLookupComboBox3Exit() {
    if (!editando()) return;
    auto v = U_KALDO::detail::abre({"/*PRG #4050*/ SELECT KALDO_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO(T.SEQUENCIAL_TITULO_RECEBER,",
                                    "       TRUNC(SYSDATE)) * KALDO_FIN.VALOR_INDICE(:INDICE, T.DATA_VENCIMENTO)",
                                    "  FROM KALDO_FIN.TITULO_RECEBER T WHERE T.SEQUENCIAL_TITULO_RECEBER = :CHAVE"},
                                   {{"INDICE", campo("CODIGO_INDICE_LUCRO_PERDA").value()}, {"CHAVE", campo("CHAVE").value()}});
    if (!v->isEmpty()) campo("VALOR_LUCRO_PERDA").setValue(v->field(0).value());
}
