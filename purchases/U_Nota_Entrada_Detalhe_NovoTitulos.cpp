// The payable titles of a purchase invoice: adding them (the carrier's freight instalments or
// one title through the payables list and its editor), changing and deleting them; the
// rules of the title buttons; the invoice's binding to an expense-contract instalment.
#include <cmath>

#include "framework/bases/U_Pesquisa.h"
#include "purchases/CamposJanela.h"

#include "framework/routines/Chaves.h"
#include "framework/routines/Consulta.h"
#include "framework/routines/Sessao.h"
#include "framework/routines/Texto.h"
#include "payables/U_Titulo_Pagar.h"
#include "payables/U_Titulo_Pagar_Detalhe.h"
#include "platform/data/Database.h"
#include "platform/data/Field.h"
#include "platform/data/StoredProc.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"
#include "platform/ui/Driver.h"
#include "purchases/Importacao.h"
#include "purchases/U_Nota_Entrada_Detalhe_Novo.h"
#include "purchases/U_Nota_Entrada_Detalhe_Titulo_Adiantamento.h"
#include "purchases/U_Nota_Entrada_Detalhe_Titulos_Compensacao.h"
#include "purchases/U_Nota_Entrada_NovoInterno.h"

using data::Value;
using U_KALDO::detail::abre;
using U_KALDO::detail::executa;
using U_KALDO::detail::valor;
using purchases::editando;

namespace {

// Reads a null as 0, so missing database values can go straight into sums and comparisons. Where
// null and 0 must differ, the callers test isNull first.
double numero(const Value& v) { return v.isNull() ? 0.0 : data::valueAsFloat(v); }

// Tells the clerk why and then unwinds the whole click with Abort. It does not return, so callers
// need no return after it, but whatever must be cleared or undone has to happen before the call.
[[noreturn]] void recusa(const std::string& msg, ui::MsgType tipo) {
    ui::messageDlg(msg, tipo, ui::Buttons_OK);
    throw rtl::Abort();
}

// The payables list, not shown, on one title (chave) or ready for a new one (chave 1).
void abreLista(TF_Titulo_Pagar& lista, const Value& chave) {
    // The company query is reopened first, then the title query is closed while its parameters
    // change. All three state filters are set to "S", so an open, settled or overdue title can be
    // found by its key alike.
    lista.Q_Empresa->close();
    lista.Q_Empresa->open();
    data::Query& q = *lista.Q_TituloPagar;
    q.close();
    q.paramByName("CHAVE").setValue(chave);
    q.paramByName("EMPRESA").setValue(Value(0));
    for (const char* p : {"ABERTO", "LIQUIDADO", "VENCIDO"}) q.paramByName(p).setString("S");
    q.open();
}

// The editor of a title the purchase invoice owns: no new title from it, origin locked.
void preparaEditor(TF_Titulo_Pagar_Detalhe& editor) {
    // Shared by adding and changing, and to be called before the editor is shown. The menu item
    // loses its shortcut as well as its visibility, so that the keyboard offers no way to a new
    // title either.
    editor.AtivaOuDesativa = 1;
    editor.B_Novo->setVisible(false);
    editor.Novo1->visible = false;
    editor.Novo1->enabled = false;
    editor.Novo1->shortCut = 0;
    // The cast gives null when the component is absent or is no control, and the lock is then
    // skipped instead of failing.
    if (auto* origem = dynamic_cast<ui::Control*>(editor.findComponent("RG_Origem"))) {
        origem->setReadOnly(true);
        origem->setEnabled(false);
    }
}

} // namespace

// Sums the credited tax of type 1, leaving out tributation type 2 and amounts that are not
// positive. An invoice without a stored key gives 0 without a query. b_add_vencimentoClick uses
// the result as the invoice's value when its own total is 0.
double TF_Nota_Entrada_Detalhe_Novo::ValorNotaTransferenciaICMS(const Value& sequencialNotaEntrada) {
    if (numero(sequencialNotaEntrada) <= 0) return 0;
    return numero(valor({"/*PRG# 1754*/ SELECT NVL(SUM(IMPOSTO_CREDITADO), 0) FROM KALDO_MAT.TRIBUTACAO_ENTRADA",
                         " WHERE SEQUENCIAL_NOTA_ENTRADA = :nota AND CODIGO_TIPO_IMPOSTO = 1",
                         "   AND CODIGO_TIPO_TRIBUTACAO <> 2 AND IMPOSTO_CREDITADO > 0"},
                        {{"nota", sequencialNotaEntrada}}));
}

// The first due date the invoice's purchase process (1) or the payment condition of the
// sales orders of its return bulletins, listed under key 70 (0), proposes; empty when none.
std::string TF_Nota_Entrada_Detalhe_Novo::SugereVencimento(int origem) {
    // Both proposals count from the issue date, so without it there is none.
    if (campo("DATA_EMISSAO").isNull()) return {};
    double emissao = data::valueAsFloat(campo("DATA_EMISSAO"));
    // Adds whole days to the issue date and returns text: 10 March plus 30 days gives 9 April. The
    // caller converts the text back into a date.
    auto dia = [&](const Value& dias) { return rtl::dateToStr(rtl::DateTime(emissao + numero(dias))); };
    if (origem == 0) {
        // The orders come from the key 70 list, which tituloPelaLista must have filled just
        // before. Sorted by days, the shortest term comes first: with instalments at 30, 60 and 90
        // days the proposal is 30.
        Value dias = valor({"/*PRG# 1754*/ SELECT PC.QUANTIDADE_DIAS FROM KALDO_VEN.PEDIDO P",
                            "  JOIN KALDO_VEN.CONDICAO_PAGAMENTO C ON C.SEQUENCIAL_CONDICAO_PAGAMENTO = P.SEQUENCIAL_CONDICAO_PAGAMENTO",
                            "  JOIN KALDO_VEN.PARCELA_CONDICAO PC ON PC.SEQUENCIAL_CONDICAO_PAGAMENTO = C.SEQUENCIAL_CONDICAO_PAGAMENTO",
                            " WHERE P.SEQUENCIAL_PEDIDO IN (SELECT K.NUMERO FROM KALDO.CLAUSULA_IN K WHERE K.CHAVE = 70)",
                            " ORDER BY PC.QUANTIDADE_DIAS"});
        return dias.isNull() ? std::string() : dia(dias);
    }
    Value dias = valor({"/*PRG# 1754*/ SELECT FP.DIAS FROM KALDO_MAT.PAGAMENTO_COMPRA PC",
                        "  JOIN KALDO_MAT.ORDEM_COMPRA OC ON OC.CODIGO_FORNECEDOR = PC.CODIGO_FORNECEDOR",
                        "   AND OC.ANO_PROCESSO = PC.ANO_PROCESSO AND OC.NUMERO_PROCESSO = PC.NUMERO_PROCESSO",
                        "  JOIN KALDO_MAT.ORDEM_COMPRA_ENTREGUE OE ON OE.NUMERO_ORDEM_COMPRA = OC.NUMERO_ORDEM_COMPRA",
                        "   AND OE.ANO_ORDEM_COMPRA = OC.ANO_ORDEM_COMPRA",
                        "  JOIN KALDO_MAT.FORMA_PAGAMENTO FP ON FP.CODIGO_FORMA_PAGAMENTO = PC.CODIGO_FORMA_PAGAMENTO",
                        " WHERE OE.SEQUENCIAL_NOTA_ENTRADA = :nota AND FP.DIAS >= 0",
                        " ORDER BY PC.DATA_VENCIMENTO"},
                       {{"nota", chaveNota()}});
    // A term of 0 days is a valid answer and proposes the issue date itself; just a null goes on
    // to the company's minimum.
    if (!dias.isNull()) return dia(dias);
    dias = valor({"/*PRG# 1754*/ SELECT DIAS_MINIMO_VENCIMENTO FROM KALDO_FIN.PARAMETROS WHERE CODIGO_EMPRESA = :e"},
                 {{"e", campo("CODIGO_EMPRESA")}});
    // Here 0 means that no minimum is set, so the proposal stays empty and the caller works from
    // the entry date alone.
    if (numero(dias) <= 0) return {};
    return dia(dias);
}

// The carrier's instalment rules for the invoice (Q_VerificaTransportadora), one row per instalment.
std::unique_ptr<data::Query> TF_Nota_Entrada_Detalhe_Novo::VerificaTransportadora() {
    // The inner joins give rows only when the supplier is also a carrier whose rule has
    // instalments; otherwise the result is empty. GERA_TITULO_FRETE_AUTO is 1 when the category is
    // freight, the carrier has a rule and the installation flag is on. The rows come in instalment
    // order, and ULTIMA_PARCELA repeats the highest number on each row so that parcelasFrete can
    // recognise the last one.
    return abre(
        {"/*PRG# 1754*/ SELECT DECODE(NVL(C.FRETE, 0), 1, DECODE(SIGN(NVL(T.ID_TRANSP_PARAMETROS_REGRAS, 0)), 1,",
         "         DECODE(NVL(K.UTILIZA_FECHAMENTO_FIN_FRETE, 0), 1, 1, 0), 0), 0) GERA_TITULO_FRETE_AUTO,",
         "       P.NUMERO, P.PERCENTUAL, P.DIAS_VENCIMENTO, NVL(P.CRITERIO_APROVACAO_PARCELAS, 'T') CRITERIO_APROVACAO_PARCELAS,",
         "       (SELECT MAX(P2.NUMERO) FROM KALDO_VEN.TRANSP_PARAMETROS_PARCELAS P2",
         "         WHERE P2.ID_TRANSP_PARAMETROS_REGRAS = T.ID_TRANSP_PARAMETROS_REGRAS) ULTIMA_PARCELA",
         "  FROM KALDO_MAT.NOTA_ENTRADA N",
         "  JOIN KALDO_MAT.CATEGORIA_NOTA_ENTRADA C ON C.SEQUENCIAL_CATEGORIA_ENTRADA = N.SEQUENCIAL_CATEGORIA_ENTRADA",
         "  JOIN KALDO_MAT.FORNECEDOR F ON F.CODIGO_FORNECEDOR = N.CODIGO_FORNECEDOR",
         "  JOIN KALDO_VEN.TRANSPORTADORA T ON T.ID_ENTIDADE = F.ID_ENTIDADE",
         "  JOIN KALDO_VEN.TRANSP_PARAMETROS_PARCELAS P ON P.ID_TRANSP_PARAMETROS_REGRAS = T.ID_TRANSP_PARAMETROS_REGRAS",
         "  LEFT JOIN KALDO.CONFIG_KALDO K ON 1 = 1",
         " WHERE N.SEQUENCIAL_NOTA_ENTRADA = :sequencial_nota_entrada",
         " ORDER BY P.NUMERO"},
        {{"sequencial_nota_entrada", chaveNota()}});
}

// The flag depends on category, carrier and configuration, not on the instalment, so the first row
// answers for them all. No row means no automatic freight titles.
bool TF_Nota_Entrada_Detalhe_Novo::geraTituloFreteAuto() {
    auto q = VerificaTransportadora();
    return !q->isEmpty() && q->fieldByName("GERA_TITULO_FRETE_AUTO").asInteger() != 0;
}

// Adds what the invoice still needs in titles. It stores the invoice, lets advances pay part of
// it, works out the remainder, offers open receivables for offsetting, takes off withheld taxes,
// and then creates either the carrier's instalments or one title in the editor. A refusal on the
// way leaves through Abort, and the steps already stored remain.
void TF_Nota_Entrada_Detalhe_Novo::b_add_vencimentoClick() {
    // the items' distributions are checked whatever the button's state
    verificaDivergenciaRateioItem();
    if (!b_add_vencimento->enabled()) return;
    if (!Valida_GeracaoTitPagar_ImpostosRetidos(chaveNota())) return;
    flag_ = "Adiciona";
    // The invoice is saved before its key is read, because the links, titles and sums below all
    // refer to the stored invoice.
    gravaNota();
    Value chave = chaveNota();
    double total = numero(campo("VALOR_TOTAL"));
    // An invoice that just transfers ICMS has no total of its own; the credited tax takes its
    // place.
    if (total == 0 && NFE_transferenciaICMS == 1) total = ValorNotaTransferenciaICMS(chave);
    // settled advances of the supplier may pay part of it
    auto pago = [&] {
        return numero(valor({"/*PRG# 1754*/ SELECT NVL(SUM(VALOR_PAGO), 0) FROM KALDO_MAT.VENCIMENTOS_NOTA",
                             " WHERE SEQUENCIAL_NOTA_ENTRADA = :nota"},
                            {{"nota", chave}}));
    };
    if (pago() < total) {
        ui::Released<TF_Nota_Entrada_Detalhe_Titulo_Adiantamento> adiantamentos(
            new TF_Nota_Entrada_Detalhe_Titulo_Adiantamento(this, nota(), *Q_Titulo_Pagar));
        adiantamentos->Abre();
        // Advances that belong to the invoice's purchase orders are linked without asking. The
        // selection window opens just when something is still unpaid afterwards and advances
        // remain to choose from.
        VinculaAdiantamentosOrdemCompra(*adiantamentos->Q_Titulo_Adiantamento, *Q_Ordem_Compra_Entregue,
                                        numero(campo("VALOR_TOTAL")), chave);
        if (pago() < total && !adiantamentos->Q_Titulo_Adiantamento->isEmpty()) adiantamentos->showModal();
    }
    // what the titles linked to the invoice already pay (tax titles aside)
    double pagoTitulos = numero(valor({"/*PRG# 1754*/ SELECT NVL(SUM(VN.VALOR_PAGO), 0) FROM KALDO_MAT.VENCIMENTOS_NOTA VN",
                                       "  JOIN KALDO_FIN.TITULO_PAGAR T ON T.SEQUENCIAL_TITULO_PAGAR = VN.SEQUENCIAL_TITULO_PAGAR",
                                       " WHERE VN.SEQUENCIAL_NOTA_ENTRADA = :nota AND T.SEQUENCIAL_TRIBUTACAO_ENTRADA IS NULL"},
                                      {{"nota", chave}}));
    // Both amounts at zero mean there is nothing to pay. A zero total with titles already linked
    // falls to the next test instead.
    if (pagoTitulos == 0 && total == 0)
        recusa("Atenção! Não é possível adicionar título, pois o valor total da nota é igual a zero!",
               ui::MsgType::Warning);
    if (pagoTitulos > total)
        recusa("Atenção! Não é possível adicionar título, pois a somatória dos títulos é superior ao valor total da nota!",
               ui::MsgType::Warning);
    // With a total of 1000 and titles of 300 the remainder is 700. Titles equal to the total give
    // 0: that is no error, but no new title is created below.
    double restante = total - pagoTitulos;
    // open receivables of the partner may be offset against the invoice
    Value devolucaoCategoria = valor({"/*PRG# 1754*/ SELECT DEVOLUCAO FROM KALDO_MAT.CATEGORIA_NOTA_ENTRADA",
                                      " WHERE SEQUENCIAL_CATEGORIA_ENTRADA = :c"},
                                     {{"c", campo("SEQUENCIAL_CATEGORIA_ENTRADA")}});
    // only a category that says it is no return (0) offsets receivables
    bool devolucao = devolucaoCategoria.isNull() || numero(devolucaoCategoria) != 0;
    bool compensa = numero(valor({"/*PRG# 1754*/ SELECT NVL(UTILIZA_COMPENSACAO_FINANCEIRA, 0) FROM KALDO_FIN.PARAMETROS",
                                  " WHERE CODIGO_EMPRESA = :e"},
                                 {{"e", U_KALDO::CurrentCompany()}})) == 1;
    bool inseriuCompensacao = false;
    // List 3 carries the receivables picked for offsetting. It is emptied before the question is
    // asked, so that a selection left from an earlier invoice is not linked to this one.
    if (!devolucao) U_KALDO::LimpaClausulaIn(3);
    if (!devolucao && compensa) {
        Value cliente = campo("CODIGO_CLIENTE_FORNECEDOR");
        // The outer filter drops receivables with nothing open or a negative balance before
        // summing, so these cannot hide an amount that is really open.
        double aberto = numero(valor({"/*PRG# 1754*/ SELECT NVL(SUM(A), 0) FROM (SELECT",
                                      "  KALDO_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO(T.SEQUENCIAL_TITULO_RECEBER, NULL) A",
                                      "  FROM KALDO_FIN.TITULO_RECEBER T WHERE T.CODIGO_CLIENTE = :cliente AND T.DATA_BAIXA IS NULL)",
                                      " WHERE A > 0"},
                                     {{"cliente", cliente}}));
        // The sum is tested first, so the clerk is not asked when there is nothing to offset.
        if (aberto > 0 && ui::messageDlg("Existem Títulos a Receber abertos a compensar. Deseja utiliza-los?",
                                         ui::MsgType::Confirmation, ui::Buttons_YesNo) == ui::Result_Yes) {
            ui::Released<TF_Nota_Entrada_Detalhe_Titulos_Compensacao> compensacao(
                new TF_Nota_Entrada_Detalhe_Titulos_Compensacao(this));
            compensacao->vSequencialNotaEntrada = chave;
            compensacao->Abre(cliente, campo("CODIGO_EMPRESA"), campo("CODIGO_INDICE"));
            if (!compensacao->Q_Titulo_Compensacao->isEmpty()) {
                compensacao->showModal();
                inseriuCompensacao = compensacao->InseriuCompensacao;
            }
        }
    }
    // Withheld taxes lower what the supplier gets. Counted are those that produce their own title
    // and are marked for the financial value, and those that produce no title at all.
    double retido = numero(valor({"/*PRG# 1754*/ SELECT NVL(SUM(T.IMPOSTO_CREDITADO), 0) FROM KALDO_MAT.TRIBUTACAO_ENTRADA T",
                                  "  JOIN KALDO_FIS.TIPO_IMPOSTO I ON I.CODIGO_TIPO_IMPOSTO = T.CODIGO_TIPO_IMPOSTO",
                                  " WHERE T.SEQUENCIAL_NOTA_ENTRADA = :nota AND I.RETENCAO_FONTE = 1",
                                  "   AND ((I.GERA_TITULO_PAGAR = 1 AND I.CONSIDERA_VALOR_FINANCEIRO = 1)",
                                  "        OR I.GERA_TITULO_PAGAR = 0)"},
                                 {{"nota", chave}}));
    double retidoCentavos = Rotinas::ArredondaDecimais(2, retido);
    Value novoTitulo;
    // Compared in cents, so a rounding remnant does not create a title: a remainder of 50.001
    // against 50.00 withheld gives 0 and the block is skipped, leaving novoTitulo null.
    if (Rotinas::ArredondaDecimais(2, restante) - retidoCentavos > 0) {
        // the local company of the title
        Value empresaLocal = valor({"/*PRG# 1754*/ SELECT CODIGO_EMPRESA_LOCAL_TIT_PAGAR FROM KALDO_FIN.PARAMETROS",
                                    " WHERE CODIGO_EMPRESA = :e"},
                                   {{"e", U_KALDO::CurrentCompany()}});
        if (empresaLocal.isNull())
            empresaLocal = valor({"/*PRG# 1754*/ SELECT CODIGO_EMPRESA_LOCAL FROM KALDO_FIN.PARAMETRO_LOCAL_COBRANCA",
                                  " WHERE USUARIO = :u AND CODIGO_EMPRESA = :e"},
                                 {{"u", Value(rtl::trim(U_KALDO::UsuarioAtual()))}, {"e", campo("CODIGO_EMPRESA")}});
        if (empresaLocal.isNull()) empresaLocal = U_KALDO::CurrentCompany();
        // the payee: the supplier, or a customer that is a supplier entity
        Value favorecido = campo("CODIGO_FORNECEDOR");
        // Without a supplier code the invoice came from a customer, who may be paid only if also
        // registered with entity type 3. Otherwise the click ends here, before any title is
        // created.
        if (numero(favorecido) == 0) {
            Value fornecedor = valor({"/*PRG# 1754*/ SELECT COUNT(*) FROM KALDO_VEN.ENTIDADE E",
                                      "  JOIN KALDO_VEN.RELACIONAMENTO_ENTIDADE R ON R.ID_ENTIDADE = E.ID_ENTIDADE",
                                      "  JOIN KALDO_VEN.TIPO_ENTIDADE T ON T.ID_TIPO_ENTIDADE = R.ID_TIPO_ENTIDADE",
                                      " WHERE E.CODIGO_ENTIDADE = :codigo AND T.CODIGO_TIPO_ENTIDADE = 3"},
                                     {{"codigo", campo("CODIGO_CLIENTE")}});
            if (numero(fornecedor) == 0) recusa("Atenção! Este cliente não é um fornecedor!", ui::MsgType::Warning);
            favorecido = campo("CODIGO_CLIENTE");
        }
        // The rules are read once and the same open query is handed on, so the decision and the
        // instalments rest on the same rows.
        auto parcelas = VerificaTransportadora();
        if (!parcelas->isEmpty() && parcelas->fieldByName("GERA_TITULO_FRETE_AUTO").asInteger() != 0)
            novoTitulo = parcelasFrete(*parcelas, restante, retidoCentavos, favorecido, empresaLocal);
        else
            novoTitulo = tituloPelaLista(restante - retido, total, favorecido, empresaLocal);
    }
    // Runs even when no title was created; the method then falls back to the current title of the
    // grid.
    if (compensa) VinculaCompensacao(novoTitulo, inseriuCompensacao);
    // The titles were written through other queries, so the grid's query must be reopened with the
    // invoice's key to show them. The field states are worked out afterwards, because they depend
    // on the list.
    Q_Titulo_Pagar->close();
    Q_Titulo_Pagar->paramByName("SEQUENCIAL_NOTA_ENTRADA").setValue(campo("SEQUENCIAL_NOTA_ENTRADA"));
    Q_Titulo_Pagar->open();
    nao_gravou_detalhe = false;
    habilitaDesabilitaCampos();
}

// The receivables offset against the invoice go with the title just created (else the
// current one): those picked now, or, when none was picked, every one already offset.
void TF_Nota_Entrada_Detalhe_Novo::VinculaCompensacao(const Value& novoTitulo, bool inseriuCompensacao) {
    Value titulo = novoTitulo;
    // Without a new title the grid's current row is taken. If that is missing too, nothing is
    // written and the list is just reopened.
    if (titulo.isNull() && Q_Titulo_Pagar->active() && !Q_Titulo_Pagar->isEmpty())
        titulo = Q_Titulo_Pagar->fieldByName("SEQUENCIAL_TITULO_PAGAR").value();
    Value nota = chaveNota();
    if (!titulo.isNull()) {
        if (inseriuCompensacao) {
            // Receivables picked now already have their offset rows, so these just receive the
            // title. List 3 limits the update to the picked ones and leaves earlier offsets with
            // their own titles.
            executa({"/*PRG# 1754*/ UPDATE KALDO_MAT.NOTA_ENTRADA_COMPENSACAO SET SEQUENCIAL_TITULO_PAGAR = :titulo",
                     " WHERE SEQUENCIAL_NOTA_ENTRADA = :nota",
                     "   AND SEQUENCIAL_TITULO_RECEBER IN (SELECT K.NUMERO FROM KALDO.CLAUSULA_IN K WHERE K.CHAVE = 3)"},
                    {{"titulo", titulo}, {"nota", nota}});
        } else if (numero(valor({"/*PRG# 1754*/ SELECT COUNT(*) FROM KALDO_MAT.NOTA_ENTRADA_COMPENSACAO",
                                 " WHERE SEQUENCIAL_NOTA_ENTRADA = :nota AND SEQUENCIAL_TITULO_PAGAR = :titulo"},
                                {{"nota", nota}, {"titulo", titulo}})) == 0) {
            // Nothing was picked, so the invoice's existing offsets are copied for this title.
            // DISTINCT yields one row per receivable: one already offset under titles 1 and 2 is
            // added once for title 3. The count above keeps a repeated click from copying them
            // again.
            executa({"/*PRG# 1754*/ INSERT INTO KALDO_MAT.NOTA_ENTRADA_COMPENSACAO (ID_NOTA_ENTRADA_COMPENSACAO,",
                     "  SEQUENCIAL_NOTA_ENTRADA, SEQUENCIAL_TITULO_RECEBER, SEQUENCIAL_TITULO_PAGAR)",
                     "SELECT DISTINCT NULL, SEQUENCIAL_NOTA_ENTRADA, SEQUENCIAL_TITULO_RECEBER, :titulo",
                     "  FROM KALDO_MAT.NOTA_ENTRADA_COMPENSACAO WHERE SEQUENCIAL_NOTA_ENTRADA = :nota"},
                    {{"nota", nota}, {"titulo", titulo}});
        }
        nota_entrada::gravaSemTransacao();
    }
    ReabreTituloCompensacao();
}

// The carrier's instalments, all or none; the key of the last one.
Value TF_Nota_Entrada_Detalhe_Novo::parcelasFrete(data::Query& parcelas, double restante, double retido,
                                                 const Value& favorecido, const Value& empresaLocal) {
    // The join with the user's permitted kinds makes null mean either that the category has no
    // kind or that this user may not use it. The refusal comes before the transaction starts, so
    // nothing is left to roll back.
    Value especie = valor({"/*PRG# 1754*/ SELECT C.SEQUENCIAL_ESPECIE_TITULO FROM KALDO_MAT.CATEGORIA_NOTA_ENTRADA C",
                           "  JOIN KALDO_FIN.ESPECIE_TITULO_USUARIO U ON U.ID_ESPECIE_TITULO = C.SEQUENCIAL_ESPECIE_TITULO",
                           " WHERE C.SEQUENCIAL_CATEGORIA_ENTRADA = :c AND U.USUARIO = UPPER(TRIM(USER))"},
                          {{"c", campo("SEQUENCIAL_CATEGORIA_ENTRADA")}});
    if (especie.isNull())
        recusa("Espécie de Título não permitida para o usuário! Por favor, verifique!", ui::MsgType::Warning);
    Value chave = chaveNota();
    auto parametros = abre({"/*PRG# 1754*/ SELECT SEQUENCIAL_ESPECIE_DEFAULT, COMPLEMENTO_TITULO",
                            "  FROM KALDO_MAT.PARAMETRO_MATERIAIS WHERE CODIGO_EMPRESA = :e"},
                           {{"e", campo("CODIGO_EMPRESA")}});
    // A company without a parameter row leaves both values null instead of failing on the field
    // access.
    Value especieDefault = parametros->isEmpty() ? Value() : parametros->fieldByName("SEQUENCIAL_ESPECIE_DEFAULT").value();
    Value complemento = parametros->isEmpty() ? Value() : parametros->fieldByName("COMPLEMENTO_TITULO").value();
    data::Database& db = data::Database::byName("Data_Base");
    // Inside a transaction that is already open the method joins it and leaves commit and rollback
    // to its owner. Just a transaction started here is ended here.
    bool propria = !db.inTransaction();
    if (propria) db.startTransaction();
    Value ultimo;
    try {
        double acumulado = 0;
        Value entrada = campo("DATA_ENTRADA");
        for (parcelas.first(); !parcelas.eof(); parcelas.next()) {
            // The key is drawn before the insert, because the cost routine and the approval update
            // below need it too. The last one drawn becomes the result.
            Value titulo(U_KALDO::ProximoSequencial("KALDO_FIN.SQ_TITULO_PAGAR"));
            ultimo = titulo;
            // Terms count from the entry date: entry on 10 May with 30 days falls due on 9 June.
            Value vencimento(rtl::DateTime(numero(entrada) + numero(parcelas.fieldByName("DIAS_VENCIMENTO").value())));
            double parcela;
            long long numeroParcela = parcelas.fieldByName("NUMERO").asInteger();
            long long ultima = parcelas.fieldByName("ULTIMA_PARCELA").asInteger();
            // All instalments but the last are rounded to cents and added up; the last takes what
            // is left, so rounding loses nothing. For 100.00 at 33.33 percent these shares are
            // 33.33, 33.33 and 33.34. This relies on the last instalment being read last, which
            // the query's ORDER BY ensures.
            if (numeroParcela != ultima) {
                parcela = Rotinas::ArredondaDecimais(2, parcelas.fieldByName("PERCENTUAL").asFloat() * restante / 100);
                acumulado += parcela;
            } else {
                parcela = restante - acumulado;
            }
            // The title number is asked for in each pass, after the earlier instalments have been
            // inserted and within the same transaction.
            data::StoredProc numeroTitulo;
            numeroTitulo.storedProcName = "KALDO_FIN.COMPLEMENTO_TITULO";
            numeroTitulo.addParam("P_SEQUENCIAL_NOTA_ENTRADA").setValue(chave);
            numeroTitulo.addParam("P_COMPLEMENTO_TITULO").setValue(complemento);
            numeroTitulo.addParam("p_numero_complemento").setValue(campo("NUMERO_COMPLEMENTO"));
            numeroTitulo.addParam("P_COMPLEMENTO_TITULO_NUMERO", data::ParamDir::Out);
            numeroTitulo.execProc();
            // Issue date, company and currency are taken from the stored invoice row, not from the
            // screen, so the invoice must have been saved before. The new title has the same date
            // as original and as current due date.
            executa({"/*PRG# 1754*/ INSERT INTO KALDO_FIN.TITULO_PAGAR (SEQUENCIAL_TITULO_PAGAR, CODIGO_FORNECEDOR,",
                     "  DATA_EMISSAO, DATA_VENCIMENTO_ORIGINAL, DATA_VENCIMENTO, VALOR, NUMERO_TITULO, MULTA, MORA_DIARIA,",
                     "  DESCONTO, VALOR_PAGO, ABATIMENTO, DESPESAS, DESCONTO_DIARIO, JUROS_MULTA, JUROS_MORA,",
                     "  SEQUENCIAL_ESPECIE_TITULO, ORIGEM, CODIGO_EMPRESA, CODIGO_INDICE, NUMERO_TITULO_BANCO,",
                     "  SEQUENCIAL_NOTA_ENTRADA, CODIGO_EMPRESA_LOCAL)",
                     "SELECT :chave, :favorecido, N.DATA_ENTRADA, :vencimento, :vencimento, :valor, :numero, 0, 0,",
                     "       0, 0, 0, 0, 0, 0, 0, :especie, 'M', N.CODIGO_EMPRESA, N.CODIGO_INDICE, '.',",
                     "       N.SEQUENCIAL_NOTA_ENTRADA, :local",
                     "  FROM KALDO_MAT.NOTA_ENTRADA N WHERE N.SEQUENCIAL_NOTA_ENTRADA = :nota"},
                    {{"chave", titulo},
                     {"favorecido", favorecido},
                     {"vencimento", vencimento},
                     {"valor", Value(parcela - retido)},
                     {"numero", numeroTitulo.paramByName("P_COMPLEMENTO_TITULO_NUMERO").value()},
                     {"especie", especieDefault},
                     {"local", empresaLocal},
                     {"nota", chave}});
            // The routine receives the title's key, so it has to follow the insert.
            executa({"/*PRG# 1754*/ BEGIN KALDO_MAT.PKG_NOTA_ENTRADA_CUSTO.GERA_CUSTO_TITULO_PAGAR(:nota, :titulo, :vencimento);",
                     "END;"},
                    {{"nota", chave}, {"titulo", titulo}, {"vencimento", vencimento}});
            // Under criterion "S" the first instalment is marked approved at once, provided there
            // are several: of three, number 1 gets "A" and numbers 2 and 3 do not. A single
            // instalment is left as it is. The update skips a title that already has "A".
            if (parcelas.fieldByName("CRITERIO_APROVACAO_PARCELAS").asString() == "S" && numeroParcela == 1 && ultima > 1)
                executa({"/*PRG# 1754*/ BEGIN KALDO.PKG_RPL.ENABLE_REPLICATION_MODE;",
                         "  UPDATE KALDO_FIN.TITULO_PAGAR SET SITUACAO_APROVACAO = 'A'",
                         "   WHERE SEQUENCIAL_TITULO_PAGAR = :titulo AND NVL(SITUACAO_APROVACAO, 'X') <> 'A';",
                         "  KALDO.PKG_RPL.DISABLE_REPLICATION_MODE; END;"},
                        {{"titulo", titulo}});
        }
        if (propria) db.commit();
    } catch (...) {
        // Takes back the titles and costs of the earlier passes with the failed one, then lets the
        // caller see the original exception.
        if (propria) db.rollback();
        throw;
    }
    return ultimo;
}

// One title through the payables list and its editor; its key once it is stored.
Value TF_Nota_Entrada_Detalhe_Novo::tituloPelaLista(double valorTitulo, double total, const Value& favorecido,
                                                   const Value& empresaLocal) {
    // The category's kind comes first, if the user may use it; otherwise the company's default
    // kind under the same permission test. With neither, the method refuses before the payables
    // list is created.
    Value especie = valor({"/*PRG# 1754*/ SELECT C.SEQUENCIAL_ESPECIE_TITULO FROM KALDO_MAT.CATEGORIA_NOTA_ENTRADA C",
                           "  JOIN KALDO_FIN.ESPECIE_TITULO_USUARIO U ON U.ID_ESPECIE_TITULO = C.SEQUENCIAL_ESPECIE_TITULO",
                           " WHERE C.SEQUENCIAL_CATEGORIA_ENTRADA = :c AND U.USUARIO = UPPER(TRIM(USER))"},
                          {{"c", campo("SEQUENCIAL_CATEGORIA_ENTRADA")}});
    if (numero(especie) == 0) {
        especie = valor({"/*PRG# 1754*/ SELECT P.SEQUENCIAL_ESPECIE_DEFAULT FROM KALDO_MAT.PARAMETRO_MATERIAIS P",
                         "  JOIN KALDO_FIN.ESPECIE_TITULO_USUARIO U ON U.ID_ESPECIE_TITULO = P.SEQUENCIAL_ESPECIE_DEFAULT",
                         " WHERE P.CODIGO_EMPRESA = :e AND U.USUARIO = UPPER(TRIM(USER))"},
                        {{"e", campo("CODIGO_EMPRESA")}});
        if (especie.isNull()) recusa("Espécie de Título não permitida para o usuário! Verifique!", ui::MsgType::Error);
    }
    std::string sugerido;
    // SugereVencimento reads the orders from list 70, so it is emptied first; orders left from
    // another invoice would otherwise influence the due date.
    U_KALDO::LimpaClausulaIn(70);
    if (Q_BO->active() && !Q_BO->isEmpty()) {
        // The loop moves the cursor of a query that is also used elsewhere in the window, so the
        // clerk's position is kept and restored.
        data::Bookmark atual = Q_BO->bookmark();
        for (Q_BO->first(); !Q_BO->eof(); Q_BO->next())
            U_KALDO::InsereClausulaIn(70, Q_BO->fieldByName("SEQUENCIAL_PEDIDO").value());
        Q_BO->gotoBookmark(atual);
        sugerido = SugereVencimento(0);
    } else if (!Q_Ordem_Compra_Entregue->isEmpty()) {
        // Return bulletins take precedence. Purchase orders are used when there are none, and
        // without either the suggestion stays empty.
        sugerido = SugereVencimento(1);
    }
    ui::Released<TF_Titulo_Pagar> lista(new TF_Titulo_Pagar(this));
    // Opened with key 1, the list is ready for an insert. Its query t then carries the new record
    // through the defaults, the optional immediate save and the editor.
    abreLista(*lista, Value(1));
    lista->titulo = true;
    data::Query& t = *lista->Q_TituloPagar;
    t.insert();
    t.fieldByName("SEQUENCIAL_NOTA_ENTRADA").setValue(campo("SEQUENCIAL_NOTA_ENTRADA"));
    t.fieldByName("CODIGO_EMPRESA").setValue(campo("CODIGO_EMPRESA"));
    t.fieldByName("CODIGO_EMPRESA_LOCAL").setValue(empresaLocal);
    // due date: the entry plus the company's minimum days, or a later suggested date
    Value dias = valor({"/*PRG# 1754*/ SELECT NVL(DIAS_MINIMO_VENCIMENTO, 0) FROM KALDO_FIN.PARAMETROS WHERE CODIGO_EMPRESA = :e"},
                       {{"e", campo("CODIGO_EMPRESA")}});
    // A negative minimum counts as 0, so the first due date is not before the entry date.
    double vencimento = numero(campo("DATA_ENTRADA")) + (numero(dias) > 0 ? numero(dias) : 0);
    if (!sugerido.empty()) {
        InsereDataVencimentoTitulo_ = "S";
        // The later date wins. With entry on 10 May and 5 minimum days the base is 15 May: a
        // suggestion of 9 June replaces it, one of 12 May does not. Text that cannot be read as a
        // date counts as today.
        rtl::DateTime d = rtl::strToDateDef(sugerido, rtl::date());
        if (d.value > vencimento) vencimento = d.value;
    } else {
        InsereDataVencimentoTitulo_.clear();
    }
    Value venc{rtl::DateTime(vencimento)};
    // the commercial agreement's discount of the returned orders' items
    double descontoContratual = 0;
    // The parameter query is closed and reopened for the invoice's company, so the flag tested
    // below belongs to it and not to a company opened earlier.
    Q_Parametros->close();
    Q_Parametros->paramByName("codigo_empresa").setValue(campo("CODIGO_EMPRESA"));
    Q_Parametros->open();
    if (!Q_Parametros->isEmpty() && numero(Q_Parametros->fieldByName("GERA_DESC_TIT_ACORDO_COMERCIAL").value()) == 1)
        descontoContratual = numero(valor(
            {"/*PRG# 1754*/ SELECT MAX(NVL(IP.DESCONTO_CONTRATUAL, 0)) FROM KALDO_VEN.BOLETIM_OCORRENCIA_DEV B",
             "  JOIN KALDO_VEN.BOLETIM_OCORRENCIA_DEV_ITEM BI ON BI.ID_BOLETIM_OCORRENCIA = B.ID_BOLETIM_OCORRENCIA_DEV",
             "  JOIN KALDO_VEN.ITEM_PEDIDO IP ON IP.SEQUENCIAL_PEDIDO = BI.SEQUENCIAL_PEDIDO",
             "   AND IP.SEQUENCIAL_PRODUTO = BI.SEQUENCIAL_PRODUTO",
             " WHERE B.SEQUENCIAL_NOTA_ENTRADA = :nota"},
            {{"nota", chaveNota()}}));
    // The discount applies if it comes to at least one cent after rounding: 2 percent of 1000 is
    // 20.00 and counts, 0.1 percent of 4 is 0.004 and does not.
    bool descontoAcordo = Rotinas::ArredondaDecimais(2, descontoContratual * total / 100) > 0;
    t.fieldByName("CODIGO_FORNECEDOR").setValue(favorecido);
    t.fieldByName("DATA_EMISSAO").setValue(campo("DATA_ENTRADA"));
    t.fieldByName("DATA_VENCIMENTO_ORIGINAL").setValue(venc);
    t.fieldByName("DATA_VENCIMENTO").setValue(venc);
    t.fieldByName("ORIGEM").setString("M");
    t.fieldByName("VALOR").setFloat(valorTitulo);
    t.fieldByName("NUMERO_TITULO_BANCO").setString(".");
    t.fieldByName("CODIGO_EMPENHO").setValue(valor({"/*PRG# 1754*/ SELECT CODIGO_EMPENHO FROM KALDO_MAT.FORNECEDOR",
                                                    " WHERE CODIGO_FORNECEDOR = :CODIGO_Fornecedor"},
                                                   {{"CODIGO_Fornecedor", Value(DBEdit1->text())}}));
    t.fieldByName("CODIGO_INDICE").setValue(campo("CODIGO_INDICE"));
    if (descontoAcordo) {
        // The field receives the percentage, not an amount; the discount type "%" set below says
        // so.
        t.fieldByName("DESCONTO").setFloat(descontoContratual);
        rtl::DateTime hoje = U_KALDO::ServerDateTime();
        // The discount runs to the due date. If that is today or earlier by the server's clock,
        // today is used, so the discount date does not lie in the past.
        t.fieldByName("DATA_DESCONTO").setValue(vencimento > hoje.dateOnly().value ? venc : Value(hoje.dateOnly()));
        t.fieldByName("DESC_TIPO_DESCONTO").setString("%");
    }
    t.fieldByName("DESCRICAO_INDICE").setValue(campo("DESCRICAO_INDICE"));
    t.fieldByName("SEQUENCIAL_ESPECIE_TITULO").setValue(especie);
    // Input values have to be set before the routine runs, and the out parameter is read only
    // after it has returned.
    data::StoredProc numeroTitulo;
    numeroTitulo.storedProcName = "KALDO_FIN.COMPLEMENTO_TITULO";
    numeroTitulo.addParam("P_SEQUENCIAL_NOTA_ENTRADA").setValue(chaveNota());
    numeroTitulo.addParam("P_COMPLEMENTO_TITULO")
        .setValue(valor({"/*PRG# 1754*/ SELECT COMPLEMENTO_TITULO FROM KALDO_MAT.PARAMETRO_MATERIAIS WHERE CODIGO_EMPRESA = :e"},
                        {{"e", campo("CODIGO_EMPRESA")}}));
    numeroTitulo.addParam("p_numero_complemento").setValue(campo("NUMERO_COMPLEMENTO"));
    numeroTitulo.addParam("P_COMPLEMENTO_TITULO_NUMERO", data::ParamDir::Out);
    // on the server a routine runs in the session's transaction: it ends with the routine, before
    // the title's editor waits on the clerk
    data::Database::byName("Data_Base").runAutoCommit([&] { numeroTitulo.execProc(); });
    t.fieldByName("NUMERO_TITULO").setValue(numeroTitulo.paramByName("P_COMPLEMENTO_TITULO_NUMERO").value());
    t.fieldByName("RAZAO_SOCIAL_FORNECEDOR")
        .setValue(valor({"/*PRG# 1754*/ SELECT RAZAO_SOCIAL FROM KALDO_MAT.FORNECEDOR WHERE CODIGO_FORNECEDOR = :f"},
                        {{"f", favorecido}}));
    // stored at once when the installation says so, with its cost line
    if (data::valueAsInteger(U_KALDO::ConfigValue("insere_titulo_automatico_nf")) == 1) {
        // A title without a positive value is not stored; the pending insert is dropped.
        if (numero(t.fieldByName("VALOR").value()) <= 0) {
            t.cancel();
        } else {
            // Post puts the record in the query, applyUpdates sends it to the database and
            // commitUpdates clears the pending changes. The order matters, since the key is read
            // and the row fetched again right after.
            t.post();
            t.applyUpdates();
            t.commitUpdates();
            nota_entrada::gravaSemTransacao();
            Value chave = t.fieldByName("SEQUENCIAL_TITULO_PAGAR").value();
            // Reopened on the stored key, so the editor and the cost line work with the row as the
            // database holds it. The record is put in edit mode for the editor that follows.
            t.close();
            t.paramByName("CHAVE").setValue(chave);
            t.open();
            t.edit();
            custoTituloAutomatico(chave, numero(t.fieldByName("VALOR").value()), total);
        }
    }
    TF_Titulo_Pagar_Detalhe& editor = *lista->F_Titulo_Pagar_Detalhe;
    preparaEditor(editor);
    // The editor works directly on the list's query, so what the clerk enters is in t when the
    // window closes.
    editor.MainTable = &t;
    editor.showModal();
    Value chave = t.fieldByName("SEQUENCIAL_TITULO_PAGAR").value();
    // A key in the record does not prove that the title was stored, as the clerk may have
    // cancelled. The database is asked, and an absent title gives null, on which
    // VinculaCompensacao falls back to the current one.
    if (chave.isNull() || numero(valor({"/*PRG# 1754*/ SELECT COUNT(*) FROM KALDO_FIN.TITULO_PAGAR",
                                        " WHERE SEQUENCIAL_TITULO_PAGAR = :t"},
                                       {{"t", chave}})) == 0)
        return {};
    return chave;
}

// Opens the current title in the payables editor. The payables list is created for this one title
// and released at the end of the inner block, before the grid is read again.
void TF_Nota_Entrada_Detalhe_Novo::b_modifica_vencimentoClick() {
    if (!b_modifica_vencimento->enabled() || Q_Titulo_Pagar->isEmpty()) return;
    flag_ = "Modifica";
    ImportacaoGravando = false;
    {
        ui::Released<TF_Titulo_Pagar> lista(new TF_Titulo_Pagar(this));
        abreLista(*lista, Q_Titulo_Pagar->fieldByName("SEQUENCIAL_TITULO_PAGAR").value());
        // The title is in the grid, so an empty list is taken to mean that this user may not see
        // it, and the clerk is told so.
        if (!lista->Q_TituloPagar->isEmpty()) {
            TF_Titulo_Pagar_Detalhe& editor = *lista->F_Titulo_Pagar_Detalhe;
            preparaEditor(editor);
            std::string sit = situacao();
            // Tells the editor to treat the invoice as closed in situations C, F and R, and also
            // for automatic freight titles in whatever situation. It must be set before the click
            // below starts the change.
            editor.v_nota_entrada_fechado = sit == "C" || sit == "F" || sit == "R" || geraTituloFreteAuto() ? 1 : 0;
            lista->B_Altera->click();
        } else {
            ui::messageDlg("Usuário não possui direitos para alterar este vencimento !", ui::MsgType::Information,
                           ui::Buttons_OK);
        }
    }
    Q_Titulo_Pagar->close();
    Q_Titulo_Pagar->open();
}

// Chooses among three ways: automatic freight instalments are handled together, an ordinary title
// is deleted through the payables editor, and an advance of origin A or T is just unlinked,
// because it exists independently of the invoice.
void TF_Nota_Entrada_Detalhe_Novo::b_exclui_vencimentoClick() {
    if (!b_exclui_vencimento->enabled() || Q_Titulo_Pagar->isEmpty()) return;
    // Switched off while the deletion runs, so a second click cannot start another one while a
    // dialog is open.
    b_exclui_vencimento->setEnabled(false);
    // A guard object, because the method can also end by Abort or a database error. With no titles
    // left the button stays off.
    struct Botao {
        TF_Nota_Entrada_Detalhe_Novo* w;
        ~Botao() {
            if (!w->Q_Titulo_Pagar->isEmpty()) w->b_exclui_vencimento->setEnabled(w->v_credito_icms_ativo_permanente == 0);
        }
    } botao{this};
    data::Query& q = *Q_Titulo_Pagar;
    // Copied before any deletion, because the grid's query may stand on another row or be closed
    // later on.
    Value titulo = q.fieldByName("SEQUENCIAL_TITULO_PAGAR").value();
    std::string origem = q.fieldByName("ORIGEM").asString();
    Value nota = chaveNota();
    if (geraTituloFreteAuto()) {
        // the carrier's instalments go together: advances are unlinked, the rest deleted
        executa({"/*PRG# 1754*/ BEGIN",
                 "  FOR R IN (SELECT T.SEQUENCIAL_TITULO_PAGAR, T.ORIGEM FROM KALDO_FIN.TITULO_PAGAR T",
                 "             WHERE T.SEQUENCIAL_NOTA_ENTRADA = :nota",
                 "                OR T.SEQUENCIAL_TITULO_PAGAR IN (SELECT VN.SEQUENCIAL_TITULO_PAGAR",
                 "                     FROM KALDO_MAT.VENCIMENTOS_NOTA VN WHERE VN.SEQUENCIAL_NOTA_ENTRADA = :nota)) LOOP",
                 "    IF R.ORIGEM IN ('A', 'T') THEN",
                 "      UPDATE KALDO_FIN.TITULO_PAGAR SET SEQUENCIAL_NOTA_ENTRADA = NULL",
                 "       WHERE SEQUENCIAL_TITULO_PAGAR = R.SEQUENCIAL_TITULO_PAGAR;",
                 "      DELETE FROM KALDO_MAT.VENCIMENTOS_NOTA",
                 "       WHERE SEQUENCIAL_NOTA_ENTRADA = :nota AND SEQUENCIAL_TITULO_PAGAR = R.SEQUENCIAL_TITULO_PAGAR;",
                 "    ELSE",
                 "      DELETE FROM KALDO_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = R.SEQUENCIAL_TITULO_PAGAR;",
                 "    END IF;",
                 "  END LOOP;",
                 "END;"},
                {{"nota", nota}});
        nota_entrada::gravaSemTransacao();
    } else if (origem != "A" && origem != "T") {
        // The tax reference and the company are read while the title still exists; the tax update
        // after the deletion needs them.
        Value tributacao = valor({"/*PRG# 1754*/ SELECT SEQUENCIAL_TRIBUTACAO_ENTRADA FROM KALDO_FIN.TITULO_PAGAR",
                                  " WHERE SEQUENCIAL_TITULO_PAGAR = :t"},
                                 {{"t", titulo}});
        Value empresa = q.fieldByName("CODIGO_EMPRESA").value();
        {
            ui::Released<TF_Titulo_Pagar> lista(new TF_Titulo_Pagar(this));
            abreLista(*lista, titulo);
            if (!lista->Q_TituloPagar->isEmpty()) {
                lista->v_origem = "O";
                // The deletion goes through the editor's own routine instead of a direct
                // statement, with the list opened on just this title.
                lista->F_Titulo_Pagar_Detalhe->ExcluiRegistro(*lista->Q_TituloPagar);
            } else {
                ui::messageDlg("Usuário não possui direitos para excluir este vencimento !", ui::MsgType::Information,
                               ui::Buttons_OK);
            }
        }
        // Runs after the list has been released. The block commits by itself, so the reopening
        // that follows reads the finished state.
        executa({"/*PRG# 1754*/ BEGIN KALDO_FIN.PKG_TITULO_PAGAR.ATUALIZAIMPOSTOTITULODATAPGTO(:nota, :tributacao, :empresa);",
                 "  COMMIT; END;"},
                {{"nota", nota}, {"tributacao", tributacao}, {"empresa", empresa}});
        q.close();
        q.open();
        habilitaDesabilitaCampos();
    } else {
        // Just origin A asks first; origin T is unlinked without a question. A refusal leaves
        // through Abort with nothing changed.
        if (origem == "A" && ui::messageDlg("Deseja DESVINCULAR o título de adiantamento da Nota?",
                                            ui::MsgType::Confirmation, ui::Buttons_YesNo) != ui::Result_Yes)
            throw rtl::Abort();
        // The title itself stays and can serve another invoice. Both links are removed before the
        // save, so the two statements belong together.
        executa({"/*PRG# 1754*/ UPDATE KALDO_FIN.TITULO_PAGAR SET SEQUENCIAL_NOTA_ENTRADA = NULL",
                 " WHERE SEQUENCIAL_TITULO_PAGAR = :t"},
                {{"t", titulo}});
        executa({"/*PRG# 1754*/ DELETE FROM KALDO_MAT.VENCIMENTOS_NOTA",
                 " WHERE SEQUENCIAL_NOTA_ENTRADA = :nota AND SEQUENCIAL_TITULO_PAGAR = :t"},
                {{"nota", nota}, {"t", titulo}});
        nota_entrada::gravaSemTransacao();
    }
    q.close();
    q.open();
    // The offset list refers to the titles, so it is refreshed too, but just when its tab is in
    // use.
    if (tbsTituloReceber->tabVisible()) ReabreTituloCompensacao();
}

// The cost line of a title stored at once: the company's cost object and the first delivered
// order's account, with the order's share of the invoice (at the order's currency on the
// emission day) applied to the title's value; with the costing system on for the entry only.
void TF_Nota_Entrada_Detalhe_Novo::custoTituloAutomatico(const Value& titulo, double valorTitulo, double total) {
    // Without a start date for the costing system, or with an entry before it, no cost line is
    // written; an entry on the start day itself counts. The test for a positive total also
    // protects the division below.
    Value corte = U_KALDO::ConfigValue("Data_Sistema_Custo_NE");
    Value entrada = campo("DATA_ENTRADA");
    if (corte.isNull() || entrada.isNull() || numero(corte) > numero(entrada) || total <= 0) return;
    // The conditions and the sort order make the first row the oldest delivered order that has an
    // account, in a company that has a cost object. NULLIF and NVL turn a missing or zero currency
    // value into the factor 1, so the order's value is then taken as it stands.
    auto ordem = abre({"/*PRG# 1754*/ SELECT E.CODIGO_OBJETO_CUSTO, O.CODIGO_EMPENHO, NVL(O.VALOR_TOTAL, 0) VALOR_TOTAL,",
                       "       NVL(NULLIF(KALDO_FIN.VALOR_INDICE(O.CODIGO_INDICE, N.DATA_EMISSAO), 0), 1) FATOR",
                       "  FROM KALDO_MAT.NOTA_ENTRADA N",
                       "  JOIN KALDO_FIS.EMPRESA E ON E.CODIGO_EMPRESA = N.CODIGO_EMPRESA",
                       "  JOIN KALDO_MAT.ORDEM_COMPRA_ENTREGUE OE ON OE.SEQUENCIAL_NOTA_ENTRADA = N.SEQUENCIAL_NOTA_ENTRADA",
                       "  JOIN KALDO_MAT.ORDEM_COMPRA O ON O.NUMERO_ORDEM_COMPRA = OE.NUMERO_ORDEM_COMPRA",
                       "   AND O.ANO_ORDEM_COMPRA = OE.ANO_ORDEM_COMPRA",
                       " WHERE N.SEQUENCIAL_NOTA_ENTRADA = :nota",
                       "   AND E.CODIGO_OBJETO_CUSTO IS NOT NULL AND O.CODIGO_EMPENHO IS NOT NULL",
                       " ORDER BY OE.ID_ORDEM_COMPRA_ENTREGUE"},
                      {{"nota", chaveNota()}});
    if (ordem->isEmpty()) return;
    // The order's share of the invoice: an order of 500 at factor 2 in an invoice of 2000 is 0.5,
    // so a title of 800 receives a cost line of 400.00.
    double parte = ordem->fieldByName("VALOR_TOTAL").asFloat() * ordem->fieldByName("FATOR").asFloat() / total;
    executa({"/*PRG# 1754*/ INSERT INTO KALDO_FIN.CUSTO_TITULO_PAGAR (ID_CUSTO_TITULO_PAGAR, SEQUENCIAL_TITULO_PAGAR,",
             "  CODIGO_OBJETO_CUSTO, CODIGO_EMPENHO, VALOR)",
             "VALUES (KALDO_FIN.SQ_CUSTO_TITULO_PAGAR.NEXTVAL, :titulo, :objeto, :empenho, :valor)"},
            {{"titulo", titulo},
             {"objeto", ordem->fieldByName("CODIGO_OBJETO_CUSTO").value()},
             {"empenho", ordem->fieldByName("CODIGO_EMPENHO").value()},
             {"valor", Value(Rotinas::ArredondaDecimais(2, parte * valorTitulo))}});
    nota_entrada::gravaSemTransacao();
}

// ---- Title buttons and the titles grid ------------------------------------------------

void TF_Nota_Entrada_Detalhe_Novo::criaTitulos() {
    b_add_vencimento->setHint("Adiciona um novo registro");
    b_modifica_vencimento->setHint("Edita o registro corrente");
    b_exclui_vencimento->setHint("Exclui o registro corrente");
    // The sum is set up just when the grid has this column, so a layout without it still works.
    if (ui::GridColumn* c = view_Titulo_Pagar->columnByFieldName("VALOR_TITULO")) {
        c->footerKind = ui::SummaryKind::Sum;
        c->footerFormat = ",0.00";
        view_Titulo_Pagar->showFooter = true;
    }
    // These statements write the query's cached changes. Empty amounts are stored as 0 through
    // NVL, so sums over them do not turn null.
    Upd_Titulo_Pagar = create<data::UpdateSql>("Upd_Titulo_Pagar");
    Upd_Titulo_Pagar->insertSql.setText(
        "/*PRG# 1754*/ INSERT INTO KALDO_FIN.TITULO_PAGAR (SEQUENCIAL_TITULO_PAGAR, CODIGO_EMPENHO, CODIGO_FORNECEDOR,\n"
        "  DATA_EMISSAO, DATA_VENCIMENTO_ORIGINAL, DATA_VENCIMENTO, VALOR, NUMERO_TITULO, MULTA, MORA_DIARIA, DESCONTO,\n"
        "  DATA_DESCONTO, SEQUENCIAL_ESPECIE_TITULO, ORIGEM, ABATIMENTO, DESPESAS, CODIGO_EMPRESA, CODIGO_INDICE,\n"
        "  NUMERO_TITULO_BANCO, CODIGO_OBJETO_CUSTO, VALOR_PAGO, SEQUENCIAL_NOTA_ENTRADA)\n"
        "VALUES (:SEQUENCIAL_TITULO_PAGAR, :CODIGO_EMPENHO, :CODIGO_FORNECEDOR, :DATA_EMISSAO, :DATA_VENCIMENTO_ORIGINAL,\n"
        "  :DATA_VENCIMENTO, :VALOR, :NUMERO_TITULO, NVL(:MULTA, 0), NVL(:MORA_DIARIA, 0), NVL(:DESCONTO, 0),\n"
        "  :DATA_DESCONTO, :SEQUENCIAL_ESPECIE_TITULO, 'M', NVL(:ABATIMENTO, 0), NVL(:DESPESAS, 0), :CODIGO_EMPRESA,\n"
        "  :CODIGO_INDICE, :NUMERO_TITULO_BANCO, :CODIGO_OBJETO_CUSTO, 0, :SEQUENCIAL_NOTA_ENTRADA)");
    // Origin is written as "M" again, whereas the paid amount and the invoice link are not in the
    // list and therefore survive a change. OLD_ denotes the key value before the edit, so the row
    // is found even if the key field was altered.
    Upd_Titulo_Pagar->modifySql.setText(
        "/*PRG# 1754*/ UPDATE KALDO_FIN.TITULO_PAGAR SET CODIGO_EMPENHO = :CODIGO_EMPENHO,\n"
        "  CODIGO_FORNECEDOR = :CODIGO_FORNECEDOR, DATA_EMISSAO = :DATA_EMISSAO,\n"
        "  DATA_VENCIMENTO_ORIGINAL = :DATA_VENCIMENTO_ORIGINAL, DATA_VENCIMENTO = :DATA_VENCIMENTO, VALOR = :VALOR,\n"
        "  NUMERO_TITULO = :NUMERO_TITULO, MULTA = NVL(:MULTA, 0), MORA_DIARIA = NVL(:MORA_DIARIA, 0),\n"
        "  DESCONTO = NVL(:DESCONTO, 0), DATA_DESCONTO = :DATA_DESCONTO, SEQUENCIAL_ESPECIE_TITULO = :SEQUENCIAL_ESPECIE_TITULO,\n"
        "  ORIGEM = 'M', ABATIMENTO = NVL(:ABATIMENTO, 0), DESPESAS = NVL(:DESPESAS, 0), CODIGO_EMPRESA = :CODIGO_EMPRESA,\n"
        "  CODIGO_INDICE = :CODIGO_INDICE, NUMERO_TITULO_BANCO = :NUMERO_TITULO_BANCO,\n"
        "  CODIGO_OBJETO_CUSTO = :CODIGO_OBJETO_CUSTO\n"
        " WHERE SEQUENCIAL_TITULO_PAGAR = :OLD_SEQUENCIAL_TITULO_PAGAR");
    Upd_Titulo_Pagar->deleteSql.setText("/*PRG# 1754*/ DELETE FROM KALDO_FIN.TITULO_PAGAR\n"
                                        " WHERE SEQUENCIAL_TITULO_PAGAR = :OLD_SEQUENCIAL_TITULO_PAGAR");
    // With cached updates a post stays in memory until the updates are applied, and the update
    // object supplies the statement for each kind of change.
    Q_Titulo_Pagar->setCachedUpdates(true);
    Q_Titulo_Pagar->setUpdateObject(Upd_Titulo_Pagar);
    Q_Titulo_Pagar->beforePost = [this](data::Dataset& d) { Q_Titulo_PagarBeforePost(d); };
    Q_Titulo_Pagar->afterScroll = [this](data::Dataset&) { Q_Titulo_PagarAfterScroll(); };
    // Formats belong to the fields, which are looked up after each opening; names the query does
    // not have are skipped. The button states are set here too, so that an empty result also
    // switches them off.
    Q_Titulo_Pagar->afterOpen = [this](data::Dataset& d) {
        for (const char* f : {"VALOR", "VALOR_TITULO", "VALOR_PAGO", "VALOR_TOTAL", "DESPESAS", "ABATIMENTO", "DESCONTO",
                              "MULTA", "MORA_DIARIA"})
            if (data::Field* c = d.findField(f)) c->setDisplayFormat(",0.00");
        Q_Titulo_PagarAfterScroll();
    };

    // The expense contract whose instalment the invoice pays.
    grbContratoDespesas = create<ui::GroupBox>("grbContratoDespesas", pnTopoDireito, "Contrato Despesas");
    grbContratoDespesas->setVisible(false);
    edtContrato = purchases::campoRotulado(*this, "edtContrato", grbContratoDespesas, "Contrato", DS_Nota, "ID_CONTRATO");
    btnContrato = create<ui::Button>("btnContrato", grbContratoDespesas, "...");
    lbDescricaoContrato = create<ui::DbLabel>("lbDescricaoContrato", grbContratoDespesas);
    lbDescricaoContrato->setDataSource(DS_Nota);
    lbDescricaoContrato->setDataField("DESCRICAO_CONTRATO");
    edtParcela = purchases::campoRotulado(*this, "edtParcela", grbContratoDespesas, "Parcela", DS_Nota, "NUMERO_TITULO");
    // Switched off at creation and bound to the invoice's NUMERO_TITULO, the same field that
    // btnParcelaClick fills.
    edtParcela->setEnabled(false);
    btnParcela = create<ui::Button>("btnParcela", grbContratoDespesas, "...");
    edtValorParcela = purchases::campoRotulado(*this, "edtValorParcela", grbContratoDespesas, "Valor", DS_Nota, "VALOR_TITULO");
    edtValorParcela->setReadOnly(true);
    create<ui::Label>("lb_edtDataVencimento", grbContratoDespesas, "Vencimento");
    edtDataVencimento = create<ui::DbDateEdit>("edtDataVencimento", grbContratoDespesas);
    edtDataVencimento->setDataSource(DS_Nota);
    edtDataVencimento->setDataField("VENCIMENTO_PARCELA");
    btnContrato->onClick = [this] { btnContratoClick(); };
    btnParcela->onClick = [this] { btnParcelaClick(); };
    edtContrato->onExit = [this] { edtContratoExit(); };
    edtParcela->onExit = [this] { edtParcelaExit(); };
    edtDataVencimento->onExit = [this] { edtDataVencimentoExit(); };
    // F3 presses the search button next to the field, so keyboard and mouse run the same search.
    edtContrato->onKeyDown = [this](int& key, ui::ShiftState) {
        if (key == ui::key::F3) btnContrato->click();
    };
    edtParcela->onKeyDown = [this](int& key, ui::ShiftState) {
        if (key == ui::key::F3) btnParcela->click();
    };
}

// Narrows the buttons in two cases and otherwise leaves their state alone. With
// vObrigatorioTituloPagar at 2 all are off. For a contract invoice all are switched off first, and
// then just changing is allowed again if a title exists; adding and deleting stay off.
void TF_Nota_Entrada_Detalhe_Novo::controlaBotoesTitulosPagar() {
    bool livre = v_credito_icms_ativo_permanente == 0;
    if (vObrigatorioTituloPagar == 2) {
        botoesTitulo(false);
    } else if (contrato_despesa_ == 1) {
        bool temTitulos = Q_Titulo_Pagar->active() && !Q_Titulo_Pagar->isEmpty();
        botoesTitulo(false);
        b_modifica_vencimento->setEnabled(temTitulos && livre);
        Modifica2->enabled = temTitulos && livre;
    }
}

void TF_Nota_Entrada_Detalhe_Novo::Q_Titulo_PagarBeforePost(data::Dataset& titulo) {
    // The company is looked up again under the permission filter, and the lookup's result is what
    // gets posted, not the value that was entered.
    data::Field& empresa = titulo.fieldByName("CODIGO_EMPRESA");
    empresa.setValue(U_KALDO::RetornaCampo("KALDO_FIS.EMPRESA", "Codigo_Empresa", "Codigo_Empresa",
                                           "kaldo.permissao_empresa(codigo_empresa) = 1", empresa.value()));
}

void TF_Nota_Entrada_Detalhe_Novo::Q_Titulo_PagarAfterScroll() {
    // A finished invoice, or a window without its main table, keeps the button states set
    // elsewhere.
    if (!MainTable || situacao() == "F") return;
    bool livre = v_credito_icms_ativo_permanente == 0;
    // The active test comes first, because this also runs when the query may be closed.
    bool temTitulos = Q_Titulo_Pagar->active() && !Q_Titulo_Pagar->isEmpty();
    // a title generated for a withheld tax is changed, never deleted
    bool imposto = temTitulos && !Q_Titulo_Pagar->fieldByName("SEQUENCIAL_TRIBUTACAO_ENTRADA").isNull();
    b_modifica_vencimento->setEnabled(temTitulos && livre);
    b_exclui_vencimento->setEnabled(temTitulos && livre && !imposto);
}

void TF_Nota_Entrada_Detalhe_Novo::VinculaAdiantamentosOrdemCompra(data::Query& adiantamentos, data::Query& ordens,
                                                                   double valorNota, const Value& sequencialNota) {
    double pago = 0;
    // Takes the purchase orders one by one and links to the invoice the settled advance found for
    // each, as long as the invoice is not fully paid. The advances query ends unfiltered and
    // freshly opened, as the caller tests it right afterwards.
    for (ordens.first(); !ordens.eof(); ordens.next()) {
        // Read again for each order, because the advance linked in the previous pass may have paid
        // part. With an invoice of 1000 and 1000 paid after the first order, the later ones are
        // passed over. A sum over no rows is null and counts as 0.
        auto soma = abre({"/*PRG# 1754*/ SELECT SUM(VALOR_PAGO) PAGO FROM KALDO_MAT.VENCIMENTOS_NOTA",
                          " WHERE SEQUENCIAL_NOTA_ENTRADA = :nota"},
                         {{"nota", sequencialNota}});
        if (!soma->isEmpty()) pago = numero(soma->fieldByName("PAGO").value());
        if (pago >= valorNota) continue;
        const std::string ano = ordens.fieldByName("ANO_ORDEM_COMPRA").asString();
        const std::string numeroOrdem = ordens.fieldByName("NUMERO_ORDEM_COMPRA").asString();
        // The text values are converted to integers before they enter the filter, so a blank or
        // non-numeric one becomes 0 instead of breaking the expression.
        adiantamentos.setFilter("ano_ordem_compra = " + std::to_string(rtl::strToIntDef(ano, 0)) +
                                " and numero_ordem_compra = " + std::to_string(rtl::strToIntDef(numeroOrdem, 0)));
        adiantamentos.setFiltered(true);
        // An advance without a settlement date has not been paid yet and cannot pay the invoice,
        // so it is left unlinked.
        if (!adiantamentos.isEmpty() && !adiantamentos.fieldByName("DATA_BAIXA").isNull()) {
            Value titulo = adiantamentos.fieldByName("SEQUENCIAL_TITULO_PAGAR").value();
            U_KALDO::detail::semTransacao([&] {   // linked at once, before the message waits
                executa({"/*PRG# 1754*/ UPDATE KALDO_FIN.TITULO_PAGAR SET SEQUENCIAL_NOTA_ENTRADA = :nota",
                         " WHERE SEQUENCIAL_TITULO_PAGAR = :titulo"},
                        {{"nota", sequencialNota}, {"titulo", titulo}});
            });
            // Read after the link is stored, so the message shows the amount the database recorded
            // for this title and not the title's full value.
            double compensado = numero(valor({"/*PRG# 1754*/ SELECT NVL(SUM(VALOR_PAGO), 0) FROM KALDO_MAT.VENCIMENTOS_NOTA",
                                              " WHERE SEQUENCIAL_NOTA_ENTRADA = :nota AND SEQUENCIAL_TITULO_PAGAR = :titulo"},
                                             {{"nota", sequencialNota}, {"titulo", titulo}}));
            ui::messageDlg("Atenção! Adiantamento gerado a partir da Ordem de Compra " + ano + "/" + numeroOrdem +
                               " incluído automaticamente.\rTítulo: " +
                               adiantamentos.fieldByName("NUMERO_TITULO").asString() +
                               " Valor Compensado: " + rtl::formatFloat("0.00", compensado),
                           ui::MsgType::Information, ui::Buttons_OK);
        }
        // Filter off, then closed and opened again, so the next order searches all advances in
        // their present state.
        adiantamentos.setFiltered(false);
        adiantamentos.setFilter("");
        adiantamentos.close();
        adiantamentos.open();
    }
}

// ---- Expense contract ------------------------------------------------------------------

namespace {

// The contract group follows an open or divergent invoice only.
bool aberta(const std::string& situacao) { return situacao == "A" || situacao == "D"; }

// A contract instalment (T) not settled and not the instalment of another invoice (:nota).
const char* const kParcelaLivre =
    " T.DATA_BAIXA IS NULL AND NOT EXISTS (SELECT 1 FROM KALDO_MAT.NOTA_ENTRADA NE"
    "  WHERE NE.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR AND NE.SEQUENCIAL_NOTA_ENTRADA <> NVL(:nota, 0))";

// The contracts (C) with what their free instalments still owe (P.PENDENTE above 0).
std::string contratosPendentes() {
    // Returns the statement from FROM to a finished WHERE, so callers put their columns in front
    // and add further conditions with AND. It contains :nota, which each caller has to supply. A
    // contract whose instalments are all settled or taken by other invoices does not appear.
    return std::string("  FROM KALDO_FIN.CONTRATO C") +
           "  JOIN (SELECT T.ID_CONTRATO, SUM(T.VALOR) PENDENTE FROM KALDO_FIN.TITULO_PAGAR T" +
           "         WHERE T.ID_CONTRATO IS NOT NULL AND" + kParcelaLivre + " GROUP BY T.ID_CONTRATO) P" +
           "    ON P.ID_CONTRATO = C.ID_CONTRATO" +
           "  LEFT JOIN KALDO_FIN.TIPO_CONTRATO TC ON TC.ID_TIPO_CONTRATO = C.ID_TIPO_CONTRATO" +
           " WHERE P.PENDENTE > 0";
}

} // namespace

void TF_Nota_Entrada_Detalhe_Novo::mostraContrato() {
    grbContratoDespesas->setVisible(contrato_despesa_ == 1);
    // The instalment's data is refreshed just while the invoice is being edited, because
    // edtParcelaExit itself puts it in edit mode and viewing alone should not do that.
    if (contrato_despesa_ == 1 && editando(nota())) edtParcelaExit();
}

void TF_Nota_Entrada_Detalhe_Novo::btnContratoClick() {
    if (edtContrato->canFocus()) edtContrato->setFocus();
    if (campo("CODIGO_FORNECEDOR").isNull()) {
        // The contract fields are cleared before the refusal, since recusa does not come back.
        editaNota();
        limpa({"ID_CONTRATO", "DESCRICAO_CONTRATO", "VALOR_TITULO", "NUMERO_TITULO", "VENCIMENTO_PARCELA"});
        recusa("É necessário informar o fornecedor!", ui::MsgType::Warning);
    }
    TF_PesquisaGlobal5 pesquisa(this);
    // The supplier limits the search to this partner's contracts. The invoice's key keeps its own
    // instalment among the free ones, so the contract already bound to it can still be found.
    pesquisa.Valores = {{"fornecedor", campo("CODIGO_FORNECEDOR")}, {"nota", chaveNota()}};
    Value id = pesquisa.Open("/*PRG# 1754*/ SELECT C.ID_CONTRATO \"Contrato\", C.DESCRICAO \"Descrição\","
                             " C.ID_TIPO_CONTRATO \"Tipo\", TC.DESCRICAO \"Descrição Tipo\","
                             " TO_CHAR(P.PENDENTE, 'FM999G999G990D90') \"Valor Pendente\" " +
                                 contratosPendentes() + " AND C.CODIGO_FORNECEDOR = :fornecedor ORDER BY C.ID_CONTRATO",
                             1, 1, 1, pgWordSearch, "");
    // No choice made, so the invoice stays unchanged and is not put in edit mode.
    if (id.isNull()) return;
    editaNota();
    nota().fieldByName("ID_CONTRATO").setValue(id);
    // The same steps as after typing the number: the description is filled in and the focus moves
    // on to the instalment.
    edtContratoExit();
}

void TF_Nota_Entrada_Detalhe_Novo::edtContratoExit() {
    if (!aberta(situacao())) return;
    if (campo("ID_CONTRATO").isNull()) {
        // Clearing happens just when something is left to clear. Otherwise merely passing through
        // the empty field would put the invoice in edit mode.
        if (!campo("DESCRICAO_CONTRATO").isNull() || !campo("SEQUENCIAL_TITULO_PAGAR").isNull() ||
            !campo("NUMERO_TITULO").isNull() || !campo("VALOR_TITULO").isNull() || !campo("VENCIMENTO_PARCELA").isNull()) {
            editaNota();
            limpa({"ID_CONTRATO", "DESCRICAO_CONTRATO", "VALOR_TITULO", "NUMERO_TITULO", "VENCIMENTO_PARCELA",
                   "SEQUENCIAL_TITULO_PAGAR"});
        }
        return;
    }
    editaNota();
    if (campo("CODIGO_FORNECEDOR").isNull()) {
        limpa({"ID_CONTRATO", "DESCRICAO_CONTRATO", "VALOR_TITULO", "NUMERO_TITULO", "VENCIMENTO_PARCELA"});
        recusa("É necessário informar o fornecedor!", ui::MsgType::Warning);
    }
    // The description comes from the contracts with something pending, so it stays null for an
    // unknown contract and for one without free instalments.
    Value descricao = valor({"/*PRG# 1754*/ SELECT C.DESCRICAO " + contratosPendentes() + " AND C.ID_CONTRATO = :contrato"},
                            {{"nota", chaveNota()}, {"contrato", campo("ID_CONTRATO")}});
    nota().fieldByName("DESCRICAO_CONTRATO").setValue(descricao);
    if (edtParcela->canFocus()) edtParcela->setFocus();
}

void TF_Nota_Entrada_Detalhe_Novo::btnParcelaClick() {
    if (edtParcela->canFocus()) edtParcela->setFocus();
    if (campo("ID_CONTRATO").isNull()) {
        editaNota();
        // The number has no meaning without its contract, so it is emptied before the refusal ends
        // the click.
        nota().fieldByName("NUMERO_TITULO").clear();
        recusa("É necessário informar o contrato antes de pesquisar a parcela!", ui::MsgType::Warning);
    }
    TF_PesquisaGlobal5 pesquisa(this);
    // The same rule for free instalments applies as in the contract search, hence the invoice's
    // key again.
    pesquisa.Valores = {{"contrato", campo("ID_CONTRATO")}, {"nota", chaveNota()}};
    Value titulo = pesquisa.Open(std::string("/*PRG# 1754*/ SELECT T.SEQUENCIAL_TITULO_PAGAR \"Sequencial\",") +
                                     " T.NUMERO_TITULO \"Número Título\", T.DATA_VENCIMENTO \"Data Vencimento\"," +
                                     " TO_CHAR(T.VALOR, 'FM999G999G990D90') \"Valor\"" +
                                     "  FROM KALDO_FIN.TITULO_PAGAR T WHERE T.ID_CONTRATO = :contrato AND" +
                                     kParcelaLivre + " ORDER BY T.DATA_VENCIMENTO DESC",
                                 1, 2, 1, pgWordSearch, "");
    if (titulo.isNull()) return;
    editaNota();
    // The key is stored before edtParcelaExit runs, because that method looks the instalment up by
    // key when there is one. The number is set as well, since an empty number would make it clear
    // the fields.
    nota().fieldByName("SEQUENCIAL_TITULO_PAGAR").setValue(titulo);
    nota().fieldByName("NUMERO_TITULO")
        .setValue(valor({"/*PRG# 1754*/ SELECT NUMERO_TITULO FROM KALDO_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = :t"},
                        {{"t", titulo}}));
    edtParcelaExit();
}

void TF_Nota_Entrada_Detalhe_Novo::edtParcelaExit() {
    if (!aberta(situacao())) return;
    if (campo("NUMERO_TITULO").isNull()) {
        // As with the contract, an empty number clears its companions just when one of them is
        // filled, so the invoice is not edited needlessly.
        if (!campo("SEQUENCIAL_TITULO_PAGAR").isNull() || !campo("VALOR_TITULO").isNull()) {
            editaNota();
            limpa({"SEQUENCIAL_TITULO_PAGAR", "NUMERO_TITULO", "VALOR_TITULO"});
        }
        return;
    }
    editaNota();
    if (campo("ID_CONTRATO").isNull()) {
        limpa({"SEQUENCIAL_TITULO_PAGAR", "NUMERO_TITULO", "VALOR_TITULO"});
        recusa("É necessário informar o contrato!", ui::MsgType::Warning);
    }
    // Two ways of finding the instalment: a stored key decides alone, and without one the contract
    // and the typed number are compared. If a number occurs more than once in a contract, the one
    // due first is taken. Both ways demand a free instalment.
    auto q = abre({std::string("/*PRG# 1754*/ SELECT T.DATA_VENCIMENTO, T.NUMERO_TITULO, T.VALOR FROM KALDO_FIN.TITULO_PAGAR T") +
                       " WHERE" + kParcelaLivre +
                       "   AND ((:titulo IS NOT NULL AND T.SEQUENCIAL_TITULO_PAGAR = :titulo)" +
                       "        OR (:titulo IS NULL AND T.ID_CONTRATO = :contrato AND T.NUMERO_TITULO = :numero))" +
                       " ORDER BY T.DATA_VENCIMENTO, T.NUMERO_TITULO DESC"},
                  {{"nota", chaveNota()},
                   {"titulo", campo("SEQUENCIAL_TITULO_PAGAR")},
                   {"contrato", campo("ID_CONTRATO")},
                   {"numero", Value(texto("NUMERO_TITULO"))}});
    // Nothing free was found: the fields keep what they hold and no message appears.
    if (q->isEmpty()) return;
    // Due date, number and value are taken from the title, so the invoice shows them as stored
    // there.
    nota().fieldByName("VENCIMENTO_PARCELA").setValue(q->fieldByName("DATA_VENCIMENTO").value());
    nota().fieldByName("NUMERO_TITULO").setValue(q->fieldByName("NUMERO_TITULO").value());
    nota().fieldByName("VALOR_TITULO").setValue(q->fieldByName("VALOR").value());
}

void TF_Nota_Entrada_Detalhe_Novo::edtDataVencimentoExit() {
    if (contrato_despesa_ != 1) return;
    Value vencimento = campo("VENCIMENTO_PARCELA");
    Value entrada = campo("DATA_ENTRADA");
    // A missing due date is refused, and so is one before the entry date: with entry on 10 May, 9
    // May is refused and 10 May passes. Without an entry date just the presence of the due date is
    // checked.
    if (vencimento.isNull() || (!entrada.isNull() && numero(vencimento) < numero(entrada))) {
        // The focus returns to the field before the refusal, because recusa leaves the method and
        // nothing after it would run.
        if (edtDataVencimento->canFocus()) edtDataVencimento->setFocus();
        recusa("Atenção! A data de entrada da nota não pode ser maior que a data de vencimento da parcela do título do "
               "contrato!",
               ui::MsgType::Error);
    }
}
