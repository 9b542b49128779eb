// "Faturar" on the billing window and the billing run: the checks before billing, the
// weighing divergence gate, early billing, the order dialog, and the run itself in one
// transaction for the load list and the lists whose master it is.
#include "billing/Faturar.h"
#include "billing/LiberacaoSemConsulta.h"
#include "billing/U_Faturamento.h"
#include "billing/U_FaturamentoAntecipadoContainer.h"
#include "billing/U_Faturamento_Consulta_Pedidos.h"
#include "billing/U_Faturamento_Detalhe.h"
#include "billing/U_VerificaPeso.h"
#include "framework/routines/Chaves.h"
#include "framework/routines/Consulta.h"
#include "framework/routines/Sessao.h"
#include "framework/routines/Texto.h"
#include "framework/shell/Library.h"
#include "integrations/ConsultaClienteSefaz.h"
#include "integrations/Reclassificacao.h"
#include "platform/data/Database.h"
#include "platform/files/Folders.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"
#include "platform/ui/Driver.h"

using data::Value;
using billing::kFamilia;
using ui::MsgType;
namespace consulta = U_KALDO::detail;

namespace {

// The text is shown first and the Abort thrown afterwards carries none, so a caller that lets it
// pass gives the user one message and not two. Since it does not return, code after a call can
// rely on the refusal being absent. The Custom type goes to the plain message box; the other types
// keep their own dialog with an OK button.
[[noreturn]] void aborta(const billing::Recusa& r) {
    if (r.tipo == MsgType::Custom) ui::showMessage(r.texto);
    else ui::messageDlg(r.texto, r.tipo, ui::Buttons_OK);
    throw rtl::Abort();
}

// Compares the whole code, upper-cased but not trimmed: "frig" and "Soap" match, "FRIGO" does not.
// The answer steers three branches of faturar(): which billing block runs, whether the
// distribution step is considered, and how many lists get their MDF-e.
bool frigorifico(const std::string& ramo) {
    std::string r = rtl::upper(ramo);
    return r == "FRIG" || r == "SOAP";
}

// The billing-file export routines of this library, by the name configured for a client;
// this version has none, so every configured name is reported as missing.
void* EntradaExportacao(const std::string& nome) {
    (void)rtl::trim(nome);
    // The type thrown matters: ExportaArquivoFaturamento catches exactly this one inside its loop
    // and goes on to the next order, while another type would leave the loop and end the export.
    throw shell::ErroCarregandoDll();
}

// The orders of a list family: NVL(master, list) = :ROMANEIO.

} // namespace

// Builds the weighing queries and connects the window's events. The queries are only created here;
// AbrePesagem and AbrePesoRomaneios set their parameters and open them during a run, so this has
// to run before faturar() does. The handlers capture this and must not be called after the form is
// gone.
void TF_Faturamento::CriaFaturar() {
    // Always there, empty between runs: a message that comes and goes moves nothing.
    LblMensagem = create<ui::Label>("LblMensagem", pnlTopo);
    LblMensagem->setFontStyle(ui::fsBold);

    // Sums over expedited items: of a list family, or of the lists on a weighing.
    auto soma = [](const std::string& expr, const std::string& onde) {
        // Yields a scalar subquery in parentheses, usable as a column or as an operand of a
        // subtraction. The outer NVL turns a sum over no rows into 0, and a null EXPEDIDO counts
        // as not expedited. The aliases I, P and RF belong to the subquery, so a condition reaches
        // the outer query through other aliases, such as R, PE or M.
        return "(SELECT NVL(SUM(" + expr + "), 0) FROM KALDO_VEN.ITEM_PEDIDO I"
               " JOIN KALDO_VEN.PEDIDO P ON P.SEQUENCIAL_PEDIDO = I.SEQUENCIAL_PEDIDO"
               " JOIN KALDO_VEN.ROMANEIO RF ON RF.SEQUENCIAL_ROMANEIO = P.SEQUENCIAL_ROMANEIO"
               " WHERE NVL(I.EXPEDIDO, 0) = 1 AND " + onde + ")";
    };
    // A master has no master of its own, so NVL falls back to its own number. With list 100 as
    // master of 101 and 102, the three rows yield 100 and match when 100 is asked for; asking for
    // 101 does not match row 101, whose value is 100.
    auto familia = [](const char* lista) {
        return std::string("NVL(RF.SEQUENCIAL_ROMANEIO_MESTRE, RF.SEQUENCIAL_ROMANEIO) = ") + lista;
    };
    // Covers the lists on the same weighing, not just one family, and needs an outer alias PE,
    // which Q_Pesagem supplies. EXISTS tests the product's class without joining it, so an item
    // cannot be counted twice in the sum.
    auto classe = [](const char* tipo) {
        return std::string("RF.ID_PESAGEM = PE.ID_PESAGEM AND EXISTS (SELECT 1 FROM KALDO_VEN.PRODUTO PR "
                           "WHERE PR.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO AND PR.TIPO_CLASSIFICACAO = '") +
               tipo + "')";
    };
    // The fallback works item by item: an item with no gross weight enters with its net weight. A
    // stored gross weight of 0 is not null and stays 0.
    const std::string bruto = "NVL(I.QUANTIDADE_PESO_BRUTO, I.QUANTIDADE_PESO)";
    // Net weight, boxes and gross weight of a list family, under the given names.
    auto pesos = [&](const char* lista, const char* liquido, const char* caixas, const char* pesoBruto) {
        // The lines end in a comma, the last one too, so the piece that junta puts after them must
        // go on with another column.
        return std::vector<std::string>{"       " + soma("I.QUANTIDADE_PESO", familia(lista)) + " " + liquido + ",",
                                        "       " + soma("I.QUANTIDADE_EXPEDIDO", familia(lista)) + " " + caixas + ",",
                                        "       " + soma(bruto, familia(lista)) + " " + pesoBruto + ","};
    };
    auto junta = [](std::vector<std::string> a, const std::vector<std::string>& b, const std::vector<std::string>& c) {
        a.insert(a.end(), b.begin(), b.end());
        a.insert(a.end(), c.begin(), c.end());
        return a;
    };
    Q_Pesagem = create<data::Query>("Q_Pesagem");
    // The inner join to the weighing means that a list without one gives no row, which faturar()
    // tests with isEmpty(). Net weight is the stored one or else gross minus tare: 15,000 gross
    // and 6,000 tare give 9,000. The two class differences are scale weight minus expedited gross
    // weight, so a positive figure means that the scale showed more than was expedited.
    Q_Pesagem->sql = junta(
        {"/*PRG# 4405*/ SELECT PE.ID_PESAGEM, PE.ID_PESAGEM PESAGEM,",
         "       NVL(PE.PESO_LIQUIDO, NVL(PE.PESO_BRUTO, 0) - NVL(PE.TARA, 0)) PESO_LIQUIDO_PESAGEM,",
         "       PE.TARA TARA_PESAGEM, PE.PESO_BRUTO PESO_BRUTO_PESAGEM,",
         "       NVL(PE.PESAGEM_LOCAL_EMBARQUE, 0) PESAGEM_LOCAL_EMBARQUE, R.SEQUENCIAL_ROMANEIO ROMANEIO,"},
        pesos("R.SEQUENCIAL_ROMANEIO", "PESO_LIQUIDO_ROMANEIO", "QTDE_CAIXAS_ROMANEIO", "PESO_BRUTO_ROMANEIO"),
        {"       NVL(R.QUANTIDADE_GANCHO, 0) QUANTIDADE_GANCHO, NVL(R.QUANTIDADE_PALLET, 0) QUANTIDADE_PALLET,",
         "       NVL(R.DIFERENCA_PESO, 0) DIFERENCA_PESO,",
         "       NVL(PE.PESO_CAIXARIA, 0) - " + soma(bruto, classe("CSO")) + " DIFERENCA_PESO_CAIXARIA,",
         "       NVL(PE.PESO_TENDAL, 0) - " + soma(bruto, classe("CCO")) + " DIFERENCA_PESO_TENDAL",
         "  FROM KALDO_VEN.ROMANEIO R",
         "  JOIN KALDO_PEC.PESAGEM PE ON PE.ID_PESAGEM = R.ID_PESAGEM",
         " WHERE R.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO"});
    DS_Pesagem = create<data::DataSource>("DS_Pesagem");
    DS_Pesagem->setDataSet(Q_Pesagem);

    // Per master list of the weighing, with its children: expedited weights, hooks and pallets.
    Q_PesoRomaneios = create<data::Query>("Q_PesoRomaneios");
    // Uses the alias RF because the condition that familia() builds names RF; M is the master row
    // of the outer query.
    const std::string daFamilia = "FROM KALDO_VEN.ROMANEIO RF WHERE " + familia("M.SEQUENCIAL_ROMANEIO");
    // The outer select is there because a column alias cannot be used in the select list that
    // defines it. Rows are masters alone, and children enter through the family sums, so their
    // weight is not counted a second time as rows of their own. Example without the pallet tare:
    // items of 9,000, 40 hooks at 2.5 and 10 pallets at 30 give 9,000 + 100 + 300 = 9,400. The
    // left join keeps a list whose company has no parameters; its mean weights then count as 0.
    Q_PesoRomaneios->sql = junta(
        {"/*PRG# 4405*/ SELECT Z.*, Z.PESO_BRUTO_ITENS + Z.PESO_TOTAL_GANCHO + Z.PESO_TOTAL_PALLET PESO_TOTAL_EXPEDIDO",
         "  FROM (",
         "SELECT M.SEQUENCIAL_ROMANEIO ROMANEIO,"},
        pesos("M.SEQUENCIAL_ROMANEIO", "QUANTIDADE_PESO", "QUANTIDADE_EXPEDIDO", "PESO_BRUTO_ITENS"),
        {"       (SELECT NVL(SUM(RF.QUANTIDADE_GANCHO), 0) " + daFamilia + ") * NVL(PA.PESO_MEDIO_GANCHO, 0) PESO_TOTAL_GANCHO,",
         "       (SELECT NVL(SUM(RF.QUANTIDADE_PALLET), 0) " + daFamilia + ") * NVL(PA.PESO_MEDIO_PALLET, 0)",
         "       + CASE WHEN NVL(PA.ATIVAR_PESO_PALLET_EXPEDICAO, 0) = 1",
         "              THEN NVL(KALDO_PCP.PKG_PALLET.TARA_PALLET_PESAGEM(M.ID_PESAGEM), 0) ELSE 0 END PESO_TOTAL_PALLET",
         "  FROM KALDO_VEN.ROMANEIO M",
         "  LEFT JOIN KALDO_VEN.PARAMETROS PA ON PA.CODIGO_EMPRESA = M.CODIGO_EMPRESA",
         " WHERE M.ID_PESAGEM = :ID_PESAGEM",
         "   AND M.SEQUENCIAL_ROMANEIO_MESTRE IS NULL",
         ") Z",
         " ORDER BY Z.ROMANEIO"});
    DS_PesoRomaneios = create<data::DataSource>("DS_PesoRomaneios");
    DS_PesoRomaneios->setDataSet(Q_PesoRomaneios);

    Q_PesoTipoFrota = create<data::Query>("Q_PesoTipoFrota");
    // Fleet types with a null or zero limit are filtered out, so an open but empty result means
    // that no fleet band applies. BandaPeso relies on that to tell "no band" from a band of zeros.
    // DISTINCT merges lists whose vehicles share the same limits.
    Q_PesoTipoFrota->sql = {"/*PRG# 4405*/ SELECT DISTINCT TF.PESO_MAXIMO_FROTA_BALANCAO, TF.PESO_MINIMO_FROTA_BALANCAO",
                            "  FROM KALDO_VEN.ROMANEIO R",
                            "  JOIN KALDO_FRO.EQUIPAMENTO E ON E.CODIGO_EQUIPAMENTO = R.CODIGO_VEICULO",
                            "  JOIN KALDO_FRO.TIPO_FROTA TF ON TF.CODIGO_TIPO = E.CODIGO_TIPO",
                            " WHERE R.ID_PESAGEM = :ID_PESAGEM",
                            "   AND TF.PESO_MAXIMO_FROTA_BALANCAO > 0 AND TF.PESO_MINIMO_FROTA_BALANCAO > 0"};

    // Display formats, each time the queries open.
    auto formatos = [](data::Dataset& q, std::initializer_list<std::pair<const char*, const char*>> l) {
        // findField gives null for a column that the query does not return, and that entry is then
        // skipped, so a name in these lists that no longer matches a column goes unnoticed.
        for (auto [campo, formato] : l)
            if (data::Field* f = q.findField(campo)) f->setDisplayFormat(formato);
    };
    // formatos is captured by copy because the handler outlives this method; a reference to the
    // local lambda would dangle at the first open.
    Q_Pesagem->afterOpen = [formatos](data::Dataset& q) {
        formatos(q, {{"QUANTIDADE_GANCHO", "##,##0.000"},          {"QUANTIDADE_PALLET", "##,##0.000"},
                     {"PESO_LIQUIDO_PESAGEM", "###,###,##0"},      {"TARA_PESAGEM", "###,###,##0"},
                     {"PESO_BRUTO_PESAGEM", "###,###,##0"},        {"QTDE_CAIXAS_ROMANEIO", "##,##0"},
                     {"PESO_LIQUIDO_ROMANEIO", "###,###,##0.000"}, {"PESO_BRUTO_ROMANEIO", "###,###,##0.000"},
                     {"DIFERENCA_PESO", "###,###,##0.000"},        {"DIFERENCA_PESO_CAIXARIA", "###,###,##0.000"},
                     {"DIFERENCA_PESO_TENDAL", "###,###,##0.000"}});
    };
    Q_PesoRomaneios->afterOpen = [formatos](data::Dataset& q) {
        formatos(q, {{"PESO_TOTAL_GANCHO", "##,##0.000"},
                     {"PESO_TOTAL_PALLET", "##,##0.000"},
                     {"QUANTIDADE_EXPEDIDO", "##,##0"},
                     {"QUANTIDADE_PESO", "###,###,##0.000"},
                     {"PESO_TOTAL_EXPEDIDO", "###,###,##0.000"}});
    };
    Q_PesoTipoFrota->afterOpen = [formatos](data::Dataset& q) {
        formatos(q, {{"PESO_MAXIMO_FROTA_BALANCAO", "##,##0"}, {"PESO_MINIMO_FROTA_BALANCAO", "##,##0"}});
    };

    Q_AgruparRomaneios = create<data::MemTable>("Q_AgruparRomaneios");
    DS_AgruparRomaneios = create<data::DataSource>("DS_AgruparRomaneios");
    DS_AgruparRomaneios->setDataSet(Q_AgruparRomaneios);

    b_faturar->onClick = [this] { b_faturarClick(); };
    // This entry and the next press the button instead of calling its handler, so the menu follows
    // whatever the button's onClick holds. The expedition menu entry further down is bound
    // straight to the same method as its button.
    Faturar1->onClick = [this] { b_faturar->click(); };
    Pedidos1->onClick = [this] { b_Pedidos->click(); };
    b_Agrupar->onClick = [this] { b_AgruparClick(); };
    b_distribuir->onClick = [this] { b_distribuirClick(); };
    b_Monitoramento->onClick = [this] { b_MonitoramentoClick(); };
    b_MultiCTe->onClick = [this] { b_MultiCTeClick(); };
    btn_abrir->onClick = [this] { btn_abrirClick(); };
    btn_Fechar->onClick = [this] { btn_FecharClick(); };
    // The index is captured by value, so each label keeps its own number from 0 to 7. Captured by
    // reference it would refer to a loop variable that no longer exists when the click comes.
    for (int i = 0; i < 8; ++i) lblPainel[i]->onClick = [this, i] { PainelClick(i); };
    btnConcluirExpedicao->onClick = [this] { btnConcluirExpedicaoClick(); };
    ConcluirExpedicao1->onClick = [this] { btnConcluirExpedicaoClick(); };
    btnEditarPedido->onClick = [this] { btnEditarPedidoClick(); };
    Q_Pedido->afterScroll = [this](data::Dataset&) { Q_PedidoAfterScroll(); };
}

// Chooses between two date fields by the control parameter and drops the time of day. In faturar()
// the result goes to the "FRIG"/"SOAP" billing block and to GERA_NOTA_ZAZADARI.
rtl::DateTime TF_Faturamento::DataFaturamentoEscolhida() const {
    return (FparametroControleDataFaturamento == 1 ? AdrockDateTimeEdit3_new : AdrockDateTimeEdit3)->dateOr().dateOnly();
}

// Looks through the rows by number without stepping the dataset, and gives the first one whose
// mark is 1. A closed dataset or no marked row gives a null Value. It does not detect a second
// mark; b_faturarClick has counted the marks before it asks.
Value TF_Faturamento::RomaneioMarcado() const {
    if (!Q_Romaneio->active()) return Value();
    int sel = Q_Romaneio->fieldByName("SELECAO_EDOC").index(), rom = Q_Romaneio->fieldByName("SEQUENCIAL_ROMANEIO").index();
    for (int r = 0; r < Q_Romaneio->recordCount(); ++r)
        if (data::valueAsInteger(Q_Romaneio->valueAt(r, sel)) == 1) return Q_Romaneio->valueAt(r, rom);
    return Value();
}

// ---------------------------------------------------------------- "Faturar"

void TF_Faturamento::b_faturarClick() {
    // Runs in a fixed order: exactly one marked list, the rules of validaFaturar, the taxpayer
    // registry, file export, the retained ICMS-ST question, and then one of three ways of billing.
    // A refusal leaves through Abort, so the clean-up and refresh at the end are reached only when
    // the chosen way returns normally.
    int n = QuantidadeRomaneiosSelecionados();
    if (n == 0) aborta({"Não foi selecionado um romaneio para gerar as notas fiscais."});
    if (n > 1) aborta({"É permitido selecionar apenas 1 romaneio para gerar as notas fiscais."});
    Value romaneio = RomaneioMarcado();
    // Puts the dataset on the marked row, which need not be the row the cursor is on. The fields
    // read below, and those that faturar() and faturamentoAntecipado() read later, come from the
    // current row, so nothing in between may move it.
    if (!Q_Romaneio->locate("SEQUENCIAL_ROMANEIO", romaneio)) return;
    double rom = data::valueAsFloat(romaneio);
    // Kept in a member and read again below: "P" leads to the order dialog and other values bill
    // the list in one go.
    forma_faturamento = data::valueAsString(U_KALDO::ConfigValue("forma_faturamento"));

    billing::RomaneioFaturar r;
    r.horaSaidaFaturamento = param("HORA_SAIDA_FATURAMENTO");
    r.horarioSaida = Q_Romaneio->fieldByName("HORARIO_SAIDA").asString();
    r.horarioSaidaRemessa = Q_Romaneio->fieldByName("HORARIO_SAIDA_REMESSA").asString();
    r.exportacao = int(Q_Romaneio->fieldByName("EXPORTACAO").asInteger());
    r.tipoRomaneio = Q_Romaneio->fieldByName("TIPO_ROMANEIO").asString();
    r.controleDataFaturamento = FparametroControleDataFaturamento;
    // The control query is refreshed before it is read, so the check sees the present situation of
    // the date. If it gives no row, situacaoDataFaturamento keeps its initial value and
    // validaFaturar decides with that.
    if (FparametroControleDataFaturamento == 1) {
        AtualizaControleDataFaturamento();
        if (!Q_ControleDataFaturamento->isEmpty())
            r.situacaoDataFaturamento = Q_ControleDataFaturamento->fieldByName("SITUACAO").asString();
    }
    if (auto recusa = billing::validaFaturar(r)) aborta(*recusa);

    // Taxpayer registry of the clients of the family.
    auto sefaz = consulta::abre(
        {"/*PRG# 4405*/ SELECT NVL(SUM(CASE WHEN NVL(C.CONSULTA_SIT_CLIENTE_SEFAZ, 0) <> 0 THEN 1 ELSE 0 END), 0) "
         "CONSULTA_SEFAZ,",
         "       NVL(SUM(CASE WHEN NVL(C.GERAR_NOTA_REMESSA, 0) <> 0 THEN 1 ELSE 0 END), 0) GERAR_NOTA_REMESSA",
         "  FROM KALDO_VEN.PEDIDO P",
         "  JOIN KALDO_VEN.ROMANEIO R ON R.SEQUENCIAL_ROMANEIO = P.SEQUENCIAL_ROMANEIO",
         "  JOIN KALDO_VEN.CATEGORIA_PEDIDO C ON C.SEQUENCIAL_CATEGORIA_PEDIDO = P.SEQUENCIAL_CATEGORIA_PEDIDO",
         " WHERE " + std::string(kFamilia)},
        {{"ROMANEIO", romaneio}});
    // One order in the family whose category asks for the registry check, or for a remittance
    // note, is enough. The word "Faturar" is more than message text: VerificaClientesSefaz
    // compares it to choose the billing variant of the dialog. A return means that billing may go
    // on, since refusals leave by Abort.
    if (sefaz->fieldByName("CONSULTA_SEFAZ").asInteger() > 0 || sefaz->fieldByName("GERAR_NOTA_REMESSA").asInteger() > 0)
        VerificaClientesSefaz(rom, "Faturar");
    // A failed export is reported and billing goes on. Abort has its own handler placed first, so
    // that a cancelled operation still ends the click and is not shown as an error by the general
    // handler.
    try {
        ExportaArquivoFaturamento(rom);
    } catch (const rtl::Abort&) {
        throw;
    } catch (const std::exception& e) {
        ui::messageDlg(e.what(), MsgType::Error, ui::Buttons_OK);
    }

    // Looks at containers of this list's own orders, not of the family. No container gives null,
    // which is treated below like 0: no early billing.
    Value antecipado = consulta::valor(
        {"/*PRG# 4405*/ SELECT NVL(C.FATURAMENTO_ANTECIPADO, 0) FATURAMENTO_ANTECIPADO",
         "  FROM KALDO_VEN.CONTAINER C",
         "  JOIN KALDO_VEN.PEDIDO P ON P.SEQUENCIAL_PEDIDO = C.SEQUENCIAL_PEDIDO",
         " WHERE P.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO"},
        {{"SEQUENCIAL_ROMANEIO", romaneio}});

    // The stock check runs only when at least one item uses the retained tax, as && stops at the
    // first false. Answering anything but Yes returns before billing. Answering Yes leaves an
    // audit entry, committed on its own so that a later rollback of the billing run does not
    // remove it.
    if (UtilizaICMSSTRet(rom) > 0 && !VerificaICMSRetido(rom)) {
        if (ui::messageDlg("O Romaneio selecionado possui ítens configurados para calcular o ICMS-ST Retido "
                           "Anteriormente, porém não foi encontrado quantidade suficiente destes produtos nas Notas de "
                           "Entrada! Deseja continuar?",
                           MsgType::Confirmation, ui::Buttons_YesNo) != ui::Result_Yes)
            return;
        GeraLogKaldo(rom);
        // the audit entry stands before the billing asks anything
        data::Database::byName("Data_Base").commitActive();
    }

    // Early billing takes precedence over the configured form, so even with "P" a list with an
    // early-billed container goes this way. The result of faturar() is not used: a run that the
    // user declined still reaches the clean-up and refresh below.
    if (!antecipado.isNull() && data::valueAsFloat(antecipado) != 0) {
        faturamentoAntecipado();
    } else if (forma_faturamento != "P") {
        faturar();
    } else {
        {
            // The inner block releases the dialog before the panel is refreshed. The query gets
            // its parameter before it is opened, so the dialog appears with the orders of this
            // list.
            ui::Released<TF_Faturamento_Consulta_Pedidos> d(new TF_Faturamento_Consulta_Pedidos(this, *this));
            d->Q_Pedidos->paramByName("SEQUENCIAL_ROMANEIO").setValue(romaneio);
            d->Q_Pedidos->open();
            d->showModal();
        }
        if (FparametroControleDataFaturamento == 1) AtualizaPainel();
    }

    // Reached after each of the three ways of billing. Its commit closes whatever transaction is
    // still active on the connection, including the early-billing call, which does not commit by
    // itself.
    ExcluiEnvioArquivoFaturamento(rom);
    // With the automatic search on, the grid is not reopened here; the timer that faturar()
    // switched off is started again instead. With it off, the lists are reopened directly for this
    // one.
    if (param("PESQUISA_AUTOMATICA_ROMANEIO") != 1) ReabreRomaneios(rom);
    else Timer1->setEnabled(true);
}

// A null pedidos asks for the whole list; otherwise the given orders are consulted. Blocked
// clients are tested first, so a list that has them cannot be released by answering the question
// about orders that were not consulted. For those, two consents are needed: the Yes here and then
// validarPedidosSemConsulta. Each refusal leaves by Abort, and a plain return is the permission to
// go on.
void TF_Faturamento::VerificaClientesSefaz(double romaneio, const std::string& acao,
                                           const std::vector<data::Value>* pedidos) {
    ConsultaSefaz r = gerenciaConsultaClienteSefaz(this, romaneio, acao == "Faturar", pedidos);
    if (r.bloqueado)
        aborta({"OPERAÇÃO NÃO PERMITIDA! O Romaneio (" + rtl::floatToStr(romaneio) + ") possui Cliente(s) Bloqueado(s). \r" +
                    r.sMsg,
                MsgType::Error});
    if (r.qtdeNaoConsultado > 0) {
        if (ui::messageDlg("Existem pedidos que não puderam ser consultados na Sefaz. Deseja Liberar o Romaneio para " +
                               acao + "?",
                           MsgType::Confirmation, ui::Buttons_YesNo) != ui::Result_Yes)
            throw rtl::Abort();
        if (!billing::validarPedidosSemConsulta(this)) throw rtl::Abort();
    }
}

// ---------------------------------------------------------------- the billing run

void TF_Faturamento::AbrePesagem(const Value& romaneio) {
    // Closed before the parameter changes and reopened after, so the rows belong to the list now
    // asked for and not to an earlier run.
    Q_Pesagem->close();
    Q_Pesagem->paramByName("SEQUENCIAL_ROMANEIO").setValue(romaneio);
    Q_Pesagem->open();
}

void TF_Faturamento::AbrePesoRomaneios(const Value& pesagem) {
    // Both queries hang on the same weighing and are renewed together, because BandaPeso and
    // PesoTotalExpedido are compared with each other and must describe the same one.
    for (data::Query* q : {Q_PesoRomaneios, Q_PesoTipoFrota}) {
        q->close();
        q->paramByName("ID_PESAGEM").setValue(pesagem);
        q->open();
    }
}

// Adds the totals of the master lists on the weighing; their children are already inside each row.
// Two masters of 9,400 and 3,100 give 12,500. A closed query gives 0 and a null total counts as 0.
// Rows are read by number, without stepping the cursor.
double TF_Faturamento::PesoTotalExpedido() const {
    double total = 0;
    if (!Q_PesoRomaneios->active()) return 0;
    int f = Q_PesoRomaneios->fieldByName("PESO_TOTAL_EXPEDIDO").index();
    for (int r = 0; r < Q_PesoRomaneios->recordCount(); ++r)
        total += data::valueAsFloat(Q_PesoRomaneios->valueAt(r, f).isNull() ? Value(0) : Q_PesoRomaneios->valueAt(r, f));
    return total;
}

TF_Faturamento::BandaPesagem TF_Faturamento::BandaPeso() const {
    // A closed or empty query and a null field all read as 0.0, so the band can be computed before
    // the parameters are loaded.
    auto valor = [](const data::Query* q, const char* campo) {
        return q->active() && !q->isEmpty() && !q->fieldByName(campo).isNull() ? q->fieldByName(campo).asFloat() : 0.0;
    };
    // Left without a value when no fleet type has limits, which is different from a band of 0 to
    // 0: billing::bandaPeso receives both sources and has to know whether the fleet one exists.
    std::optional<billing::BandaPeso> frota;
    if (Q_PesoTipoFrota->active() && !Q_PesoTipoFrota->isEmpty())
        frota = billing::BandaPeso{valor(Q_PesoTipoFrota, "PESO_MAXIMO_FROTA_BALANCAO"),
                                   valor(Q_PesoTipoFrota, "PESO_MINIMO_FROTA_BALANCAO")};
    // Maximum comes before minimum in this call and in both band structures. The values are plain
    // numbers of the same type, so swapping them would compile without complaint.
    auto b = billing::bandaPeso(valor(Q_Parametros, "PESO_MAXIMO_BALANCAO"), valor(Q_Parametros, "PESO_MINIMO_BALANCAO"),
                                frota);
    return {b.maximo, b.minimo};
}

// Joins the master lists of the open weighing as text, for example "100, 104", in the query's
// order by number. Gives an empty text while the query is closed or has no rows.
std::string TF_Faturamento::RomaneiosDaPesagem() const {
    std::string lista;
    if (!Q_PesoRomaneios->active()) return lista;
    int f = Q_PesoRomaneios->fieldByName("ROMANEIO").index();
    for (int r = 0; r < Q_PesoRomaneios->recordCount(); ++r)
        lista += (lista.empty() ? "" : ", ") + data::valueAsString(Q_PesoRomaneios->valueAt(r, f));
    return lista;
}

bool TF_Faturamento::faturar() {
    // The run reads the current row of Q_Romaneio from here to the end, so the timer stays off
    // meanwhile. This method does not start it again; b_faturarClick does when the automatic
    // search is on. The method returns true after a completed run and false when it was not
    // started or was declined; refusals and errors leave as exceptions.
    Timer1->setEnabled(false);
    // The caption serves as a state test, ampersand included. Changing the button's text without
    // changing this comparison would make the run return false at once, with no message.
    if (b_faturar->caption() != "&Faturar") return false;
    Value romaneio = Q_Romaneio->fieldValue("SEQUENCIAL_ROMANEIO");
    double rom = data::valueAsFloat(romaneio);
    double codigoEmpresa = Q_Romaneio->fieldByName("CODIGO_EMPRESA").asFloat();
    bool frig = frigorifico(U_KALDO::RamoAtividadeEmpresa(std::int64_t(codigoEmpresa)));
    // Gives an empty text while the parameters are closed or empty, so the comparisons made with
    // it, such as the one with "A", are then false.
    auto paramTexto = [this](const char* campo) {
        return Q_Parametros->active() && !Q_Parametros->isEmpty() ? Q_Parametros->fieldByName(campo).asString()
                                                                  : std::string();
    };

    // 2 to 5: the refusals before anything is written.
    billing::DadosFaturamento d;
    d.romaneio = rom;
    // Grouped by order and product, so an exported product that appears in two orders is checked
    // once for each, with the quantity of that order.
    auto exportados = consulta::abre(
        {"/*PRG# 4405*/ SELECT PR.CODIGO_PRODUTO, PR.DESCRICAO DESCRICAO_PRODUTO,",
         "       SUM(E.QUANTIDADE_EXPORTADA) QUANTIDADE_EXPORTADA, P.SEQUENCIAL_PEDIDO, PR.SEQUENCIAL_PRODUTO",
         "  FROM KALDO_VEN.ITEM_PEDIDO_EXPORTACAO E",
         "  JOIN KALDO_VEN.ITEM_PEDIDO I ON I.SEQUENCIAL_ITEM_PEDIDO = E.SEQUENCIAL_ITEM_PEDIDO",
         "  JOIN KALDO_VEN.PEDIDO P ON P.SEQUENCIAL_PEDIDO = I.SEQUENCIAL_PEDIDO",
         "  JOIN KALDO_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO",
         " WHERE P.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO",
         " GROUP BY P.SEQUENCIAL_PEDIDO, PR.CODIGO_PRODUTO, PR.DESCRICAO, PR.SEQUENCIAL_PRODUTO",
         " ORDER BY P.SEQUENCIAL_PEDIDO, PR.CODIGO_PRODUTO, PR.DESCRICAO, PR.SEQUENCIAL_PRODUTO"},
        {{"SEQUENCIAL_ROMANEIO", romaneio}});
    for (exportados->first(); !exportados->eof(); exportados->next()) {
        billing::ProdutoExportado p;
        p.descricao = exportados->fieldByName("DESCRICAO_PRODUTO").asString();
        p.quantidadeExportada = exportados->fieldByName("QUANTIDADE_EXPORTADA").asFloat();
        // Looks for items of this order and product with shipping mode 'B' in an order in
        // situation 'A'. When there are none, quantidadeFaturar keeps its initial value, but the
        // product still goes into the list, and validaFaturamento judges it along with the others.
        auto semLeitor = consulta::abre(
            {"/*PRG# 4405*/ SELECT I.SEQUENCIAL_ITEM_PEDIDO, NVL(I.QUANTIDADE_PESO, 0) QUANTIDADE_PESO",
             "  FROM KALDO_VEN.ITEM_PEDIDO I",
             "  JOIN KALDO_VEN.PEDIDO P ON P.SEQUENCIAL_PEDIDO = I.SEQUENCIAL_PEDIDO",
             " WHERE I.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO AND I.SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO",
             "   AND I.MODO_EMBARQUE = 'B' AND P.SITUACAO = 'A'",
             " ORDER BY I.SEQUENCIAL_ITEM_PEDIDO"},
            {{"SEQUENCIAL_PEDIDO", exportados->fieldValue("SEQUENCIAL_PEDIDO")},
             {"SEQUENCIAL_PRODUTO", exportados->fieldValue("SEQUENCIAL_PRODUTO")}});
        if (!semLeitor->isEmpty()) p.quantidadeFaturar = semLeitor->fieldByName("QUANTIDADE_PESO").asFloat();
        d.exportados.push_back(p);
    }
    d.fechamentoFreteFaturamento = param("FECHAMENTO_FRETE_FATURAMENTO");
    // The query is an existence test: it selects 1, so a non-null result means that the list has
    // freight 'E' with its value missing or zero. The distribution test below works the same way.
    d.freteSemValor = !consulta::valor({"/*PRG# 4405*/ SELECT 1 FROM KALDO_VEN.ROMANEIO",
                                        " WHERE SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO",
                                        "   AND FRETE = 'E' AND NVL(VALOR_FRETE, 0) = 0"},
                                       {{"SEQUENCIAL_ROMANEIO", romaneio}})
                           .isNull();
    d.modalidadeFrete = int(Q_Romaneio->fieldByName("CODIGO_MODALIDADE_FRETE").asInteger());
    d.freteFechado = !Q_Romaneio->fieldByName("DATA_FECHAMENTO_FRETE").isNull();
    d.distribuicaoZazadari = paramTexto("DISTRIBUICAO_ZAZADARI");
    d.zazadari = int(Q_Romaneio->fieldByName("ZAZADARI").asInteger());
    d.distribuir = Q_Romaneio->fieldByName("DISTRIBUIR").asString();
    d.frigorifico = frig;
    // Both levels must be present: the inner join drops a distribution that has no items, so a
    // bare header does not count.
    d.possuiDistribuicao = !consulta::valor({"/*PRG# 4405*/ SELECT 1 FROM KALDO_VEN.DISTRIBUICAO_ZAZADARI D",
                                             "  JOIN KALDO_VEN.DISTRIBUICAO_ZAZADARI_ITEM DI",
                                             "    ON DI.ID_DISTRIBUICAO_ZAZADARI = D.ID_DISTRIBUICAO_ZAZADARI",
                                             "  JOIN KALDO_VEN.PEDIDO P ON P.SEQUENCIAL_PEDIDO = D.SEQUENCIAL_PEDIDO",
                                             " WHERE P.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO"},
                                            {{"SEQUENCIAL_ROMANEIO", romaneio}})
                                .isNull();
    d.desabilitarPesagemBalancao = param("DESABILITAR_PESAGEM_BALANCAO");
    Value idPesagem = Q_Romaneio->fieldValue("ID_PESAGEM");
    // The two optional fields are filled only when there is something to say: idPesagem when the
    // list is tied to a weighing, and pesagemSemPesoBruto when that weighing has no gross weight
    // or 0. The second carries the creation date of the weighing.
    if (!idPesagem.isNull()) {
        d.idPesagem = data::valueAsFloat(idPesagem);
        auto pesagem = consulta::abre({"/*PRG# 4405*/ SELECT DATA_CRIACAO FROM KALDO_PEC.PESAGEM",
                                       " WHERE ID_PESAGEM = :ID_PESAGEM AND NVL(PESO_BRUTO, 0) = 0"},
                                      {{"ID_PESAGEM", idPesagem}});
        if (!pesagem->isEmpty()) d.pesagemSemPesoBruto = pesagem->fieldByName("DATA_CRIACAO").asDateTime();
    }
    d.obrigaConferenciaPesagem = int(Q_Romaneio->fieldByName("OBRIGA_CONFERENCIA_PESAGEM").asInteger());
    // The structure carries facts alone, and the rules that judge them sit in
    // billing::validaFaturamento. A refusal leaves here, ahead of the first write of this method,
    // which is the weight difference in the next step.
    if (auto recusa = billing::validaFaturamento(d)) aborta(*recusa);

    // 6. The weight difference of the weighing, recorded at once on its lists.
    AbrePesagem(romaneio);
    // Without a weighing 0 is passed, so that both queries are still reopened and do not keep the
    // rows of an earlier list.
    Value pesagem = Q_Pesagem->isEmpty() ? Value(0) : Q_Pesagem->fieldValue("ID_PESAGEM");
    AbrePesoRomaneios(pesagem);
    // Works on the queries just opened, so the two opening calls must stay above it.
    // AtualizaDiferencaPeso commits by itself, which means that the new difference remains even if
    // the user declines a later question or the run is rolled back.
    if (!Q_Pesagem->isEmpty()) {
        BandaPesagem b = BandaPeso();
        AtualizaDiferencaPeso(billing::diferencaPeso(Q_Pesagem->fieldByName("PESO_LIQUIDO_PESAGEM").asFloat(),
                                                     PesoTotalExpedido(), {b.maximo, b.minimo}),
                              data::valueAsFloat(pesagem));
    }

    // 7. A divergence nobody released stops the run unless it is released now.
    auto liberacao = consulta::abre({"/*PRG# 4405*/ SELECT NVL(DIFERENCA_PESO, 0) DIFERENCA_PESO, ID_PESAGEM,",
                                     "       USUARIO_LIBERACAO_PESO, JUSTIFICATIVA_LIBERACAO_PESO",
                                     "  FROM KALDO_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO"},
                                    {{"SEQUENCIAL_ROMANEIO", romaneio}});
    // Read again from the table, because Q_Pesagem was opened before the difference was written
    // and still shows the old one. A release counts when either the user or the justification is
    // filled in. One made earlier survives the update in step 6 if it has a release date, so the
    // same divergence is not asked about again.
    if (!liberacao->isEmpty() && liberacao->fieldByName("DIFERENCA_PESO").asFloat() != 0 &&
        !liberacao->fieldByName("ID_PESAGEM").isNull() && liberacao->fieldByName("USUARIO_LIBERACAO_PESO").isNull() &&
        liberacao->fieldByName("JUSTIFICATIVA_LIBERACAO_PESO").isNull()) {
        // A result other than OK stops the run by Abort, before the billing transaction has been
        // started.
        ui::Released<TF_VerificaPeso> v(new TF_VerificaPeso(this, *this));
        if (v->showModal() != ui::Result_OK) throw rtl::Abort();
    }

    // 8. At least one order that is not pending.
    auto pedidos = consulta::abre({"/*PRG# 4405*/ SELECT COUNT(*) COUNT_TOTAL_PEDIDOS,",
                                   "       NVL(SUM(CASE WHEN P.SITUACAO = 'E' THEN 1 ELSE 0 END), 0) COUNT_PEDIDOS_PENDENTES",
                                   "  FROM KALDO_VEN.PEDIDO P",
                                   "  JOIN KALDO_VEN.ROMANEIO R ON R.SEQUENCIAL_ROMANEIO = P.SEQUENCIAL_ROMANEIO",
                                   " WHERE " + std::string(kFamilia)},
                                  {{"ROMANEIO", romaneio}});
    // With 3 orders, 3 pending ones stop the run and 2 let it go on. A family without orders
    // compares 0 with 0 and stops here too, with the same message.
    if (pedidos->fieldByName("COUNT_TOTAL_PEDIDOS").asInteger() ==
        pedidos->fieldByName("COUNT_PEDIDOS_PENDENTES").asInteger()) {
        ui::messageDlg("Todos os pedidos deste romaneio estão com a situação Pendente. \r\nPara faturar é necessário que "
                       "haja pelo menos um pedido Aprovado.",
                       MsgType::Warning, ui::Buttons_OK);
        return false;
    }

    // 9.
    if (ui::messageDlg("Confirma a geração do Faturamento ?", MsgType::Information, ui::Buttons_YesNo) != ui::Result_Yes)
        return false;

    // 10 to 17 in one transaction: all of the family's invoices or none.
    data::Database& db = data::Database::byName("Data_Base");
    // A transaction that is already active is used as it is instead of starting a second one. Work
    // pending in it is then committed or rolled back together with this run.
    if (!db.inTransaction()) db.startTransaction();
    bool geraNota = false;             // the hand-made invoices, once the billing stands
    bool perguntaDistribuir = false;   // asked once the billing stands
    // The boleto engine's warnings and refusals come while the run's write is open: they are
    // kept and shown once it is committed or rolled back.
    std::vector<ui::MessageRequest> avisosBoletos;
    // The list is emptied by the swap before the first box appears, so a message cannot be shown
    // twice. It is called on both ways out, after the commit and after the rollback, so no
    // database lock of this run waits for the user to press a button.
    auto mostraAvisosBoletos = [&avisosBoletos] {
        std::vector<ui::MessageRequest> avisos;
        avisos.swap(avisosBoletos);
        for (ui::MessageRequest& m : avisos) ui::messageBox(m);
    };
    try {
        // processMessages lets the window draw the text now; the database call that follows would
        // hold the thread and the label would stay blank until it ended.
        if (param("INCLUIR_LINHA_DIGITAVEL_DANFE") == 1) {
            LblMensagem->setText("Gerando o Faturamento...");
            ui::processMessages();
        }
        rtl::DateTime data = DataFaturamentoEscolhida();
        // The two blocks take different parameters: the first needs the chosen billing date, the
        // second receives the list number alone.
        if (frig)
            consulta::executa(billing::blocoFaturamento(true), {{"seq_romaneio", romaneio}, {"data", Value(data)}});
        else
            consulta::executa(billing::blocoFaturamento(false), {{"seq_romaneio", romaneio}});

        // 12. Boletos of the list's orders when the invoice carries their typeable line.
        Value contas = consulta::valor(
            {"/*PRG# 4405*/ SELECT COUNT(*) FROM KALDO_VEN.PEDIDO P",
             "  JOIN KALDO_FIN.CONTA_CORRENTE_ESPECIE CE ON CE.ID_ESPECIE_COBRANCA = P.ID_ESPECIE_COBRANCA",
             "                                         AND CE.CODIGO_EMPRESA = P.CODIGO_EMPRESA",
             "  JOIN KALDO_FIN.CONTA_CORRENTE CC ON CC.SEQUENCIAL_CONTA_CORRENTE = CE.SEQUENCIAL_CONTA_CORRENTE",
             " WHERE P.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO AND CC.TIPO_REMESSA IN ('PM', 'PA')"},
            {{"SEQUENCIAL_ROMANEIO", romaneio}});
        // Three conditions together: none of the list's orders uses an account with remittance
        // type 'PM' or 'PA', the invoice is to carry the typeable line, and the list has boletos.
        // A single order on such an account skips the step for the whole list.
        if (data::valueAsInteger(contas) <= 0 && param("INCLUIR_LINHA_DIGITAVEL_DANFE") == 1 &&
            Q_Romaneio->fieldByName("QUANTIDADE_BOLETOS").asInteger() > 0) {
            LblMensagem->setText("Gerando Boleto para os Títulos do Romaneio " + rtl::floatToStr(rom) + " ...");
            {
                // While this object lives, message boxes are held back and collected instead of
                // shown, so that a box raised by the boleto engine does not wait for the user in
                // the middle of the run.
                ui::MessageLog retidos(ui::MessageLog::Boxes::Held);
                // Copies the held messages in its destructor, so they are also saved when
                // GeraBoletosRomaneio throws. It is declared after the log and is therefore
                // destroyed before it, while the messages can still be read. The target vector
                // lives outside the try, where the catch can reach it.
                struct Guarda {
                    ui::MessageLog& retidos;
                    std::vector<ui::MessageRequest>& avisos;
                    ~Guarda() { avisos = retidos.messages(); }
                } guarda{retidos, avisosBoletos};
                GeraBoletosRomaneio(true, rom);
            }
            // This block commits on its own, so a failure further down rolls back only what was
            // done after it. It runs after the boletos because it takes their typeable lines over
            // to the invoices.
            consulta::executa({"/*PRG# 4405*/ BEGIN",
                               "  KALDO_NFE.PKG_NOTA_FISCAL.ATUALIZA_LINHA_DIGITAVEL(:p_sequencial_romaneio, :p_codigo_empresa);",
                               "  COMMIT;",
                               "END;"},
                              {{"p_sequencial_romaneio", romaneio}, {"p_codigo_empresa", Value(codigoEmpresa)}});
            // what follows is again one transaction, committed at the end
            if (!db.inTransaction()) db.startTransaction();
        }

        // 13. Title numbers after the invoices'.
        consulta::executa(billing::blocoNumeroTitulos(), {{"ROMANEIO", romaneio}});

        // 14. The carcass traders' invoices.
        if (frig) {
            // Read from the table at this point, whereas d.distribuir came from the grid row
            // before the run. Either of them being "C" is enough.
            std::string distribuirBanco = data::valueAsString(
                consulta::valor({"/*PRG# 4405*/ SELECT DISTRIBUIR FROM KALDO_VEN.ROMANEIO",
                                 " WHERE SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO"},
                                {{"SEQUENCIAL_ROMANEIO", romaneio}}));
            // With "A" the invoices are generated now, inside the transaction, and a failure
            // undoes them with the rest. Otherwise the user decides, but the question is put off
            // until after the commit, since a dialog here would keep the transaction open for as
            // long as it stands on the screen.
            if (d.zazadari > 0 || d.distribuir == "C" || distribuirBanco == "C") {
                if (d.distribuicaoZazadari == "A") {
                    distribuido = true;
                    consulta::executa({"/*PRG# 4405*/ BEGIN",
                                       "  KALDO_VEN.PKG_NOTA_SAIDA.GERA_NOTA_ZAZADARI(:sequencial_romaneio, :data);",
                                       "END;"},
                                      {{"sequencial_romaneio", romaneio}, {"data", Value(data)}});
                    // Has to come after the generation, because it looks for the invoices of the
                    // list's orders and takes the new title numbers from them.
                    AtualizaNrTituloZazadari(romaneio);
                } else {
                    distribuido = false;
                    perguntaDistribuir = true;
                }
            }
        }

        // 15. The MDF-e when the company's own carrier issues it automatically.
        if (GeraMDFeAutomatico(codigoEmpresa)) {
            // For these companies the database loops over the list and the lists whose master it
            // is, one call for each in order of number. Otherwise the one call covers the billed
            // list itself.
            if (frig)
                consulta::executa({"/*PRG# 4405*/ BEGIN",
                                   "  FOR REG IN (SELECT SEQUENCIAL_ROMANEIO FROM KALDO_VEN.ROMANEIO",
                                   "               WHERE SEQUENCIAL_ROMANEIO = :seq_romaneio",
                                   "                  OR SEQUENCIAL_ROMANEIO_MESTRE = :seq_romaneio",
                                   "               ORDER BY SEQUENCIAL_ROMANEIO) LOOP",
                                   "    KALDO_FIS.PKG_MDFE.FATURAR_MDFE_ROMANEIO(REG.SEQUENCIAL_ROMANEIO, 1);",
                                   "  END LOOP;",
                                   "END;"},
                                  {{"seq_romaneio", romaneio}});
            else
                consulta::executa({"/*PRG# 4405*/ BEGIN KALDO_FIS.PKG_MDFE.FATURAR_MDFE_ROMANEIO(:seq_romaneio, 1); END;"},
                                  {{"seq_romaneio", romaneio}});
        }

        // 16.
        EnviaReclassificacaoFaturamento(rtl::floatToStr(rom), "I");

        // 17.
        db.commitActive();
    } catch (...) {
        // The rollback comes first, so that the boxes shown next do not hold locks while they
        // wait. The bare throw passes on the original exception with its type, which lets an Abort
        // remain a silent cancel for the caller.
        db.rollbackActive();
        LblMensagem->setText("");
        mostraAvisosBoletos();
        throw;
    }
    mostraAvisosBoletos();
    // Asked after the commit, so a No leaves the billing as it stands and just skips the manual
    // invoices.
    if (perguntaDistribuir &&
        ui::messageDlg("Deseja distribuir?", MsgType::Confirmation, ui::Buttons_YesNo) == ui::Result_Yes) {
        distribuido = true;
        geraNota = true;
    }
    if (geraNota) MostraGeraNotaSaida();
    LblMensagem->setText("Processamento Concluído!");
    ui::messageDlg("Processamento Concluído!", MsgType::Information, ui::Buttons_OK);
    LblMensagem->setText("");
    // Reopened so that the grid shows the situation after billing. Fields read from the row before
    // this point are out of date.
    Q_Romaneio->close();
    Q_Romaneio->open();
    return true;
}

// Puts the invoice number into the titles tied to it: receivables are found through the order,
// payables through the invoice. It has no commit of its own, so the renumbering stands or falls
// with the transaction of faturar().
void TF_Faturamento::AtualizaNrTituloZazadari(const Value& romaneio) {
    // NOT EXISTS keeps out an invoice that already has a row in ARQUIVO_TEXTO_NFE, so its titles
    // keep their numbers. A missing order category counts as 0 in the fiscal-validity test, which
    // goes with the left join to that table.
    const std::string condicoes = "AND NS.SITUACAO <> 'I' AND PA.IDENTIFICACAO_AMBIENTE_NFE = 1"
                                  " AND NVL(CP.GERA_DOC_SEM_VALIDADE_FISCAL, 0) = 0"
                                  " AND NOT EXISTS (SELECT 1 FROM KALDO_MAT.ARQUIVO_TEXTO_NFE A"
                                  " WHERE A.SEQUENCIAL_NOTA_SAIDA = NS.SEQUENCIAL_NOTA_SAIDA)";
    // Receivable '98765-02' on invoice 1234 becomes '1234-02', with 'ICMS Antecipado / ' in front
    // when its value equals the anticipated tax; rows that already have the new number are not
    // touched. Payables keep what SO_CARACTER returns, then the invoice number, then their old
    // suffix from the dash on. One without a dash gets its position instead. V_LINHA also counts
    // those with a dash, so if the first has one and the second has not, the second ends in '-2'.
    // ROWNUM limits the outer loop to one invoice.
    consulta::executa(
        {"/*PRG#8110*/ DECLARE",
         "  V_LINHA NUMBER := 0;",
         "BEGIN",
         "  FOR N IN (SELECT NS.SEQUENCIAL_NOTA_SAIDA, TO_CHAR(NS.NOTA_SAIDA) NOTA, NS.SEQUENCIAL_PEDIDO",
         "              FROM KALDO_MAT.NOTA_SAIDA NS",
         "              JOIN KALDO_VEN.PEDIDO P ON P.SEQUENCIAL_PEDIDO = NS.SEQUENCIAL_PEDIDO",
         "              JOIN KALDO_VEN.PARAMETROS PA ON PA.CODIGO_EMPRESA = NS.CODIGO_EMPRESA",
         "              LEFT JOIN KALDO_VEN.CATEGORIA_PEDIDO CP",
         "                ON CP.SEQUENCIAL_CATEGORIA_PEDIDO = P.SEQUENCIAL_CATEGORIA_PEDIDO",
         "             WHERE P.SEQUENCIAL_ROMANEIO = :ROMANEIO " + condicoes,
         "               AND ROWNUM = 1) LOOP",
         "    FOR T IN (SELECT TR.SEQUENCIAL_TITULO_RECEBER,",
         "                     CASE WHEN TR.VALOR = TR.VALOR_ICMSST_ANTECIPADO THEN 'ICMS Antecipado / ' END ||",
         "                     N.NOTA || SUBSTR(TR.NUMERO_TITULO, KALDO.POS('-', TR.NUMERO_TITULO)) NUMERO_NOVO",
         "                FROM KALDO_FIN.RELACIONAMENTO_TITULO_RECEBER RT",
         "                JOIN KALDO_FIN.TITULO_RECEBER TR ON TR.SEQUENCIAL_TITULO_RECEBER = RT.SEQUENCIAL_TITULO_RECEBER",
         "               WHERE RT.SEQUENCIAL_PEDIDO = N.SEQUENCIAL_PEDIDO) LOOP",
         "      UPDATE KALDO_FIN.TITULO_RECEBER SET NUMERO_TITULO = T.NUMERO_NOVO",
         "       WHERE SEQUENCIAL_TITULO_RECEBER = T.SEQUENCIAL_TITULO_RECEBER",
         "         AND NVL(NUMERO_TITULO, ' ') <> T.NUMERO_NOVO;",
         "    END LOOP;",
         "    FOR T IN (SELECT TP.SEQUENCIAL_TITULO_PAGAR, TP.NUMERO_TITULO",
         "                FROM KALDO_FIN.RELACIONAMENTO_TITULO_PAGAR RP",
         "                JOIN KALDO_FIN.TITULO_PAGAR TP ON TP.SEQUENCIAL_TITULO_PAGAR = RP.SEQUENCIAL_TITULO_PAGAR",
         "               WHERE RP.SEQUENCIAL_NOTA_SAIDA = N.SEQUENCIAL_NOTA_SAIDA",
         "               ORDER BY TP.SEQUENCIAL_TITULO_PAGAR) LOOP",
         "      V_LINHA := V_LINHA + 1;",
         "      IF KALDO.POS('-', T.NUMERO_TITULO) > 0 THEN",
         "        UPDATE KALDO_FIN.TITULO_PAGAR",
         "           SET NUMERO_TITULO = TRIM(KALDO.SO_CARACTER(T.NUMERO_TITULO)) || N.NOTA ||",
         "                               SUBSTR(T.NUMERO_TITULO, KALDO.POS('-', T.NUMERO_TITULO))",
         "         WHERE SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR;",
         "      ELSE",
         "        UPDATE KALDO_FIN.TITULO_PAGAR",
         "           SET NUMERO_TITULO = TRIM(KALDO.SO_CARACTER(T.NUMERO_TITULO)) || N.NOTA || '-' || V_LINHA",
         "         WHERE SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR;",
         "      END IF;",
         "    END LOOP;",
         "  END LOOP;",
         "END;"},
        {{"ROMANEIO", romaneio}});
}

// Writes the same difference to the lists of the weighing that have no release date, and clears a
// user or justification left on them, so step 7 asks again. Released lists keep their difference
// and their release. The COMMIT inside ends the current transaction, so this must stay ahead of
// the point where the run starts its own.
void TF_Faturamento::AtualizaDiferencaPeso(double diferenca, double pesagem) {
    consulta::executa({"/*PRG# 4405*/ BEGIN",
                       "  UPDATE KALDO_VEN.ROMANEIO",
                       "     SET DIFERENCA_PESO = :DIFERENCA_PESO, USUARIO_LIBERACAO_PESO = NULL,",
                       "         DATA_LIBERACAO_PESO = NULL, JUSTIFICATIVA_LIBERACAO_PESO = NULL",
                       "   WHERE ID_PESAGEM = :ID_PESAGEM AND DATA_LIBERACAO_PESO IS NULL;",
                       "  COMMIT;",
                       "END;"},
                      {{"DIFERENCA_PESO", Value(diferenca)}, {"ID_PESAGEM", Value(pesagem)}});
}

// The company is looked up among the carriers by its tax number. A company that is not a carrier
// gives no value and therefore false; otherwise the flag must be exactly 1.
bool TF_Faturamento::GeraMDFeAutomatico(double codigoEmpresa) {
    Value v = consulta::valor({"/*PRG# 4405*/ SELECT NVL(T.GERA_MDFE_AUTOMATICO, 0) FROM KALDO_VEN.TRANSPORTADORA T",
                               "  JOIN KALDO_FIS.EMPRESA E ON E.CGC = T.CGC",
                               " WHERE E.CODIGO_EMPRESA = :CODIGO_EMPRESA"},
                              {{"CODIGO_EMPRESA", Value(codigoEmpresa)}});
    return !v.isNull() && data::valueAsInteger(v) == 1;
}

// Returns quietly when the list has nothing to reclassify or the integration is not configured;
// the database test comes first. An answer other than "OK" is turned into an exception and gets
// the same prefix as a communication failure. faturar() calls this before its commit, so an error
// here rolls back the open transaction. A text that is not a number becomes 0 for the test.
void TF_Faturamento::EnviaReclassificacaoFaturamento(const std::string& romaneio, const std::string& operacao) {
    if (!RomaneioPossuiReclassificacao(Rotinas::TextoParaValor(romaneio, 0)) ||
        !U_KALDO::IntegracaoApiConfigurada("VarquelWebhooks", "Reclassificacao"))
        return;
    try {
        std::string r = integrations::TReclassificacao().Post_Reclassificacao(romaneio, operacao, "FAT", "N");
        if (r != "OK") throw rtl::Exception(r);
    } catch (const std::exception& e) {
        throw rtl::Exception("Erro ao comunicar com o WebHooks \r" + std::string(e.what()));
    }
}

// True when at least one item of the list's own orders has a lot and its incoming account leads
// through product and material to an item type. These joins are inner, so one missing link takes
// the item out.
bool TF_Faturamento::RomaneioPossuiReclassificacao(double romaneio) {
    return !consulta::valor({"/*PRG# 4405*/ SELECT 1 FROM KALDO_VEN.PEDIDO P",
                             "  JOIN KALDO_VEN.ITEM_PEDIDO I ON I.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO",
                             "  JOIN KALDO_VEN.CONTA_CORRENTE_PRODUTO CC",
                             "    ON CC.SEQ_CONTA_CORRENTE = I.SEQ_CONTA_CORRENTE_ENTRADA",
                             "  JOIN KALDO_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = CC.SEQUENCIAL_PRODUTO",
                             "  JOIN KALDO_MAT.MATERIAL M ON M.CODIGO_MATERIAL = PR.CODIGO_MATERIAL",
                             "  JOIN KALDO_FIS.TIPO_ITEM_EFD TE ON TE.ID_TIPO_ITEM_EFD = M.ID_TIPO_ITEM_EFD",
                             " WHERE P.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO",
                             "   AND EXISTS (SELECT 1 FROM KALDO_VEN.ITEM_PEDIDO_LOTE L",
                             "                 JOIN KALDO_VEN.PRODUTO PL ON PL.SEQUENCIAL_PRODUTO = L.SEQUENCIAL_PRODUTO",
                             "                WHERE L.SEQUENCIAL_ITEM_PEDIDO = I.SEQUENCIAL_ITEM_PEDIDO)"},
                            {{"SEQUENCIAL_ROMANEIO", Value(romaneio)}})
                .isNull();
}

// ---------------------------------------------------------------- early billing and orders

void TF_Faturamento::faturamentoAntecipado() {
    // Billing goes ahead only if the dialog ends in OK with an invoice number above 0. OK without
    // a number shows the error and bills nothing, but the lists are reopened in both cases.
    // Cancelling leaves the grid as it was.
    ui::Released<TF_FaturamentoAntecipadoContainer> d(new TF_FaturamentoAntecipadoContainer(this, *this));
    if (d->showModal() == ui::Result_OK) {
        if (d->SequencialNotaFiscalAntecipada <= 0) {
            ui::messageDlg("ATENÇÃO! Nota Fiscal Antecipada não informada. O Faturamento será abortado.",
                           MsgType::Error, ui::Buttons_OK);
        } else {
            // The number is read from the dialog, which stays alive until the method ends. No
            // commit is made here; on the way from b_faturarClick it comes with
            // ExcluiEnvioArquivoFaturamento.
            consulta::executa(
                {"/*PRG# 4405*/ BEGIN",
                 "  KALDO_VEN.PKG_NOTA_SAIDA.FATURAMENTO_ANTECIPADO(:SEQUENCIAL_ROMANEIO, :NOTA_ANTECIPADA);",
                 "END;"},
                {{"SEQUENCIAL_ROMANEIO", Q_Romaneio->fieldValue("SEQUENCIAL_ROMANEIO")},
                 {"NOTA_ANTECIPADA", Value(d->SequencialNotaFiscalAntecipada)}});
        }
        Q_Romaneio->close();
        Q_Romaneio->open();
    }
}

void TF_Faturamento::MostraPedidosRomaneio(const Value& romaneio) {
    // The timer rests while the dialog is open. The block around the dialog releases it before the
    // timer starts again, which happens only when the automatic search is on.
    Timer1->setEnabled(false);
    {
        ui::Released<TF_Faturamento_Detalhe> d(new TF_Faturamento_Detalhe(this));
        d->Q_Pedido->paramByName("SEQUENCIAL_ROMANEIO").setValue(romaneio);
        d->Q_Pedido->open();
        d->showModal();
    }
    if (param("PESQUISA_AUTOMATICA_ROMANEIO") == 1) Timer1->setEnabled(true);
}

// ---------------------------------------------------------------- retained ICMS-ST, files, log

int TF_Faturamento::UtilizaICMSSTRet(double romaneio) {
    // Counts the items whose ICMS rule asks for the retained tax, so 0 means that the stock check
    // is not needed. The rule is found by the product's tax group, the order's category and the
    // region of the client's state together; an item without a matching rule is not counted. The
    // aggregate gives a row even for an empty list.
    return int(data::valueAsInteger(consulta::valor(
        {"/*PRG# 4405*/ SELECT NVL(SUM(CASE WHEN IG.CALCULA_ICMSST_RETIDO_ANT = 1 THEN 1 ELSE 0 END), 0)",
         "  FROM KALDO_VEN.ITEM_PEDIDO I",
         "  JOIN KALDO_VEN.PEDIDO P ON P.SEQUENCIAL_PEDIDO = I.SEQUENCIAL_PEDIDO",
         "  JOIN KALDO_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO",
         "  JOIN KALDO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = P.CODIGO_CLIENTE",
         "  JOIN KALDO_MAT.ESTADO ES ON ES.UF = C.UF",
         "  JOIN KALDO_VEN.ITEM_GRUPO_ICMS IG ON IG.SEQUENCIAL_GRUPO_ICMS = PR.SEQUENCIAL_GRUPO_ICMS",
         "                                  AND IG.SEQUENCIAL_CATEGORIA_PEDIDO = P.SEQUENCIAL_CATEGORIA_PEDIDO",
         "                                  AND IG.DESTINO = ES.CODIGO_REGIAO_UF",
         " WHERE P.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO",
         "   AND IG.CODIGO_SITUACAO_TRIBUTARIA = '060'"},
        {{"SEQUENCIAL_ROMANEIO", Value(romaneio)}})));
}

bool TF_Faturamento::VerificaICMSRetido(double romaneio) {
    // Quantities are added per product over the list's orders, so 30 in one order and 20 in
    // another ask for 50 in a single test.
    auto q = consulta::abre({"/*PRG# 4405*/ SELECT I.SEQUENCIAL_PRODUTO, SUM(I.QUANTIDADE) QUANTIDADE",
                             "  FROM KALDO_VEN.ITEM_PEDIDO I",
                             "  JOIN KALDO_VEN.PEDIDO P ON P.SEQUENCIAL_PEDIDO = I.SEQUENCIAL_PEDIDO",
                             " WHERE P.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO",
                             " GROUP BY I.SEQUENCIAL_PRODUTO"},
                            {{"SEQUENCIAL_ROMANEIO", Value(romaneio)}});
    // Ends at the first product that falls short. A list without items never enters the loop and
    // gives true. The company tested is the one chosen in the window's combo, not one read from
    // the list.
    for (q->first(); !q->eof(); q->next())
        if (!ExisteQtdSuficiente(q->fieldByName("QUANTIDADE").asFloat(),
                                 RetornaMaterial(q->fieldByName("SEQUENCIAL_PRODUTO").asFloat()), EmpresaCombo()))
            return false;
    return true;
}

// Adds the entry items of the material in that company that carry both a retained tax value and
// its base. Entries of 30 and 25 give 55, enough for 50; an exact match is enough too. With no
// entries the total is 0, and a positive quantity fails.
bool TF_Faturamento::ExisteQtdSuficiente(double quantidade, double material, double codigoEmpresa) {
    auto q = consulta::abre({"/*PRG# 4405*/ SELECT I.CODIGO_MATERIAL, SUM(I.QUANTIDADE) QUANTIDADE_TOTAL",
                             "  FROM KALDO_MAT.ITEM_ENTRADA I",
                             "  JOIN KALDO_MAT.NOTA_ENTRADA N ON N.SEQUENCIAL_NOTA_ENTRADA = I.SEQUENCIAL_NOTA_ENTRADA",
                             " WHERE I.VALOR_ICMS_ST_RETIDO > 0 AND I.BASE_CALCULO_ICMS_ST_RETIDO > 0",
                             "   AND I.QUANTIDADE > 0 AND N.CODIGO_EMPRESA = :EMPRESA AND I.CODIGO_MATERIAL = :MATERIAL",
                             " GROUP BY I.CODIGO_MATERIAL"},
                            {{"EMPRESA", Value(codigoEmpresa)}, {"MATERIAL", Value(material)}});
    double total = q->isEmpty() ? 0 : q->fieldByName("QUANTIDADE_TOTAL").asFloat();
    return total >= quantidade;
}

// Gives 0 when the product has no material. VerificaICMSRetido passes that on as the material
// code, and the product then counts as covered only if entries exist under code 0 or the quantity
// is not positive.
double TF_Faturamento::RetornaMaterial(double sequencialProduto) {
    Value v = consulta::valor({"/*PRG# 4405*/ SELECT M.CODIGO_MATERIAL FROM KALDO_MAT.MATERIAL M",
                               "  JOIN KALDO_VEN.PRODUTO P ON P.CODIGO_MATERIAL = M.CODIGO_MATERIAL",
                               " WHERE P.SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO"},
                              {{"SEQUENCIAL_PRODUTO", Value(sequencialProduto)}});
    return v.isNull() ? 0 : data::valueAsFloat(v);
}

void TF_Faturamento::GeraLogKaldo(double romaneio) {
    if (data::valueAsString(U_KALDO::ConfigValue("ativa_log_auditoria")) != "0") return;
    // USER and SYSDATE are evaluated by the database, so the entry bears the connected database
    // user and the server's clock. The caller commits it.
    consulta::executa({"/*PRG# 4405*/ INSERT INTO KALDO.LOG_KALDO (USUARIO, DATA, FORM, ACTION, OBSERVACAO, CAMPO,",
                       "       VALOR_ANTERIOR, VALOR_ATUAL)",
                       "VALUES (USER, SYSDATE, 'F_Faturamento', 'Insert', :OBSERVACAO, NULL, NULL, NULL)"},
                      {{"OBSERVACAO",
                        Value("SEQUENCIAL_ROMANEIO " + rtl::floatToStr(romaneio) +
                              " - ICMS-ST Retido Anteriormente não foi gerado para alguns itens porque não foi "
                              "encontrado quantidade suficiente de alguns produtos nas Notas de Entrada.")}});
}

// The slash is added here, so a file name can be appended directly. ExportaArquivoFaturamento
// hands the folder to the query as a column.
std::string TF_Faturamento::DiretorioTemporario() { return files::tempFolder().string() + "/"; }

void TF_Faturamento::ExportaArquivoFaturamento(double romaneio) {
    // Picks orders of the family already in situation 'F' whose client has an export command. The
    // folder and the two constants are selected as columns so that a routine finds all it needs in
    // the row, with no further arguments.
    auto q = consulta::abre({"/*PRG# 4405*/ SELECT AF.COMANDO, P.SEQUENCIAL_PEDIDO, P.CODIGO_EMPRESA,",
                             "       :DIRETORIO DIRETORIO, 'D' SITUACAO_NOTA, 1 GERA_LOG",
                             "  FROM KALDO_VEN.PEDIDO P",
                             "  JOIN KALDO_VEN.ROMANEIO R ON R.SEQUENCIAL_ROMANEIO = P.SEQUENCIAL_ROMANEIO",
                             "  JOIN KALDO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = P.CODIGO_CLIENTE",
                             "  JOIN KALDO_VEN.ARQUIVO_FATURAMENTO AF ON AF.ID_ARQUIVO_FATURAMENTO = C.ID_ARQUIVO_FATURAMENTO",
                             " WHERE " + std::string(kFamilia),
                             "   AND P.SITUACAO = 'F' AND AF.COMANDO IS NOT NULL",
                             " ORDER BY P.SEQUENCIAL_PEDIDO"},
                            {{"ROMANEIO", Value(romaneio)}, {"DIRETORIO", Value(DiretorioTemporario())}});
    for (q->first(); !q->eof(); q->next()) {
        try {
            // The cast fixes the contract for export routines: they take the query and return
            // nothing. The query is passed standing on the order to export, and the loop advances
            // the same object, so a routine that moved the cursor would make the loop skip or
            // repeat orders.
            auto rotina = reinterpret_cast<void (*)(data::Query*)>(EntradaExportacao(q->fieldByName("COMANDO").asString()));
            rotina(q.get());
        } catch (const shell::ErroCarregandoDll&) {
            // Caught inside the loop, so one order's failure does not keep the next from being
            // tried; the message appears once for each order that fails. Other exceptions go up to
            // b_faturarClick, which shows them and carries on with billing.
            ui::messageDlg("Não foi possível gerar os arquivos de Exportação de Pedido!", MsgType::Error, ui::Buttons_OK);
        }
    }
}

// Removes the family's file-sending entries that are still in situation 0 and leaves those in
// another situation alone. The commit acts on the shared connection, so it also makes permanent
// whatever else is pending there.
void TF_Faturamento::ExcluiEnvioArquivoFaturamento(double romaneio) {
    consulta::executa({"/*PRG# 4405*/ DELETE KALDO_VEN.ENVIO_ARQUIVO_FATURAMENTO",
                       " WHERE SITUACAO_ENVIO = 0",
                       "   AND SEQUENCIAL_PEDIDO IN (SELECT P.SEQUENCIAL_PEDIDO FROM KALDO_VEN.PEDIDO P",
                       "                              JOIN KALDO_VEN.ROMANEIO R",
                       "                                ON R.SEQUENCIAL_ROMANEIO = P.SEQUENCIAL_ROMANEIO",
                       "                             WHERE " + std::string(kFamilia) + ")"},
                      {{"ROMANEIO", Value(romaneio)}});
    data::Database::byName("Data_Base").commitActive();
}

TF_Faturamento::ConsultaSefaz TF_Faturamento::gerenciaConsultaClienteSefaz(ui::Component* owner, double romaneio,
                                                                           bool faturamento,
                                                                           const std::vector<data::Value>* pedidos) {
    // The two dialogs are handled through their common base, hence the cast that gives both sides
    // of the choice one type. The deleter calls release() instead of delete, leaving the
    // destruction to the form itself, and it also runs if the consultation throws.
    std::unique_ptr<TF_ConsultaClienteSefaz, void (*)(TF_ConsultaClienteSefaz*)> d(
        faturamento ? static_cast<TF_ConsultaClienteSefaz*>(new TF_FaturamentoConsultaClienteSefaz(owner))
                    : new TF_ExpedicaoNovoConsultaClienteSefaz(owner),
        [](TF_ConsultaClienteSefaz* x) { x->release(); });
    // The test is on the pointer: an empty vector still takes the route for chosen orders, and
    // only null consults the whole list.
    if (pedidos) d->gerenciaConsultaClienteSefaz(romaneio, *pedidos);
    else d->gerenciaConsultaClienteSefaz(romaneio);
    // The results are copied out of the dialog while it still exists; it is released just after,
    // when the method returns.
    return {d->bloqueado, d->sMsg, int(d->qtdeNaoConsultado)};
}
