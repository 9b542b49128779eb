// Routines around a transmission: the sent note's number refreshed in the grids, the
// boleto and typeable-line step, the expedition files, the card payments of the sent
// invoices and the pallet voucher.
#include <cmath>

#include "edoc/U_eDoc.h"
#include "framework/bases/U_Preview.h"
#include "framework/routines/Chaves.h"
#include "framework/routines/Consulta.h"
#include "framework/routines/Sessao.h"
#include "framework/routines/Verificacoes.h"
#include "platform/data/Field.h"
#include "platform/report/DatasetPipeline.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"
#include "receivables/U_EdocImpressaoBoleto.h"

using data::Value;

// Re-reads number, series and access key of the note under the cursor of query and copies them
// into that row, and into the same note in the active grid when that grid runs on another query.
// If the id isn't in the table, both datasets stay as they were.
void TF_eDoc::atualizarNumeroDocumento(data::Query& query) {
    Value id = query.fieldValue("ID_NOTA_FISCAL");
    auto n = U_KALDO::detail::abre(
        {"SELECT NUMERO_DOCUMENTO, SERIE, CHAVE_ACESSO FROM KALDO_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = :id"},
        {{"id", id}});
    if (n->isEmpty()) return;
    auto copia = [&](data::Dataset& q) {
        q.edit();
        q.fieldByName("NUMERO_DOCUMENTO").setInteger(n->fieldByName("NUMERO_DOCUMENTO").asInteger());
        // The series is read as text and converted with a default, so text that is not a number is
        // stored as 0 instead of raising in the middle of an edit.
        q.fieldByName("SERIE").setInteger(rtl::strToInt64Def(n->fieldByName("SERIE").asString(), 0));
        q.fieldByName("CHAVE_ACESSO").setValue(n->fieldValue("CHAVE_ACESSO"));
        q.post();
    };
    data::Query* ativa = queryAtiva();
    // The pointer comparison keeps the same dataset from being edited twice. The locate moves the
    // active grid's cursor to the note, because copia writes to whatever row is current; if the
    // note isn't in that grid, nothing is written there.
    if (ativa && ativa != &query && ativa->locate("ID_NOTA_FISCAL", id)) copia(*ativa);
    copia(query);
    // Lets the window repaint with the new values while a longer run is under way. Pending events
    // are handled here too, so other handlers may run before this method returns.
    ui::processMessages();
}

// Gives the remittance type of the company's default account, which decides how boletos are made.
// MAX makes the select return one row even when the company has no default account, and a blank
// value falls back to SM. A padded "PM " comes back as "PM", so callers can compare the text
// directly.
std::string TF_eDoc::tipoRemessaContaPadrao() {
    std::string t = data::valueAsString(U_KALDO::detail::valor(
        {"SELECT MAX(C.TIPO_REMESSA) FROM KALDO_FIN.PARAMETROS P",
         "  JOIN KALDO_FIN.CONTA_CORRENTE C ON C.SEQUENCIAL_CONTA_CORRENTE = P.SEQ_CONTA_CORRENTE_DEFAULT",
         " WHERE P.CODIGO_EMPRESA = :empresa"},
        {{"empresa", Value(empresaAtiva())}}));
    return rtl::trim(t).empty() ? std::string("SM") : rtl::trim(t);
}

// Reopens the query, so that LINHA_DIGITAVEL is read as it now stands in the database, then picks
// the boleto road from the account type: SM goes to gerarBoletosDocumentos, PM and PA to the
// PlugBoleto service. With another type nothing is generated.
void TF_eDoc::atualizarLinhaDigitavel(data::Query& query) {
    query.close();
    query.open();
    std::string tipo = tipoRemessaContaPadrao();
    if (tipo == "SM") {
        query.first();
        // Only the first row decides for the whole set: a filled typeable line gives 1, a blank
        // one or an empty query gives 0. gerarBoletosDocumentos turns 1 into a resend and 0 into a
        // first send.
        int operacao = !query.isEmpty() && !rtl::trim(query.fieldByName("LINHA_DIGITAVEL").asString()).empty() ? 1 : 0;
        gerarBoletosDocumentos(query, operacao);
    } else if (tipo == "PM" || tipo == "PA") {
        // A failure of the boleto service ends in the log; the send road goes on.
        try {
            // This road has its own catches, while the SM road relies on those inside
            // gerarBoletosDocumentos.
            gerarBoletosPlugBoleto();
        } catch (const rtl::Abort&) {
            // the service's client has said why
        } catch (const std::exception& e) {
            exibirLog("Falha no Envio dos Boletos!", ui::clRed);
            exibirLog(e.what(), ui::clRed);
        }
    }
}

namespace {

// The console as the boleto engine sees it, for the length of one run.
class ConsoleEdoc : public ConsoleBoleto {
public:
    // Puts this object in the global ConsoleEdocBoleto and keeps the pointer it replaces, so
    // nested runs work like a stack. They must end in reverse order of their start, or the global
    // would be set back to a console that no longer exists.
    ConsoleEdoc(TF_eDoc& f, ui::TabSheet* nfe, ui::TabSheet* nfse) : f_(f), nfe_(nfe), nfse_(nfse) {
        anterior_ = ConsoleEdocBoleto;
        ConsoleEdocBoleto = this;
    }
    ~ConsoleEdoc() override { ConsoleEdocBoleto = anterior_; }
    bool mostrando() const override { return f_.showing(); }
    bool abaNFeVisivel() const override { return nfe_->tabVisible(); }
    bool abaNFSeVisivel() const override { return nfse_->tabVisible(); }
    // The engine knows no colours of the console; it passes a flag, which becomes red for true and
    // black for false.
    void exibirLogBoleto(const std::string& texto, bool vermelho) override {
        f_.exibirLog(texto, vermelho ? ui::clRed : ui::clBlack);
    }

private:
    TF_eDoc& f_;
    ui::TabSheet *nfe_, *nfse_;
    // The console that was registered before this one, put back by the destructor; it is not
    // owned.
    ConsoleBoleto* anterior_;
};

} // namespace

// Keeps a ConsoleEdoc registered for as long as this object lives, so a caller declares one as a
// local variable around the engine's run and needs no clean-up call.
ConsoleDoMotorBoleto::ConsoleDoMotorBoleto(TF_eDoc& console)
    : vista_(std::make_unique<ConsoleEdoc>(console, console.tela().TabSheetNFe, console.tela().TabSheetNFSe)) {}
ConsoleDoMotorBoleto::~ConsoleDoMotorBoleto() = default;

// Short form for the active company; the overload below does the work.
bool TF_eDoc::geraBoletosNotas(int operacao, int apenasSeNaoExistir) {
    return geraBoletosNotas(operacao, apenasSeNaoExistir, double(empresaAtiva()));
}

// Runs the boleto engine for one company and tells whether it succeeded. An Abort becomes false;
// other exceptions leave this method, and gerarBoletosDocumentos writes them to the log.
bool TF_eDoc::geraBoletosNotas(int operacao, int apenasSeNaoExistir, double empresa) {
    // Declared before the engine so that it is destroyed after it: locals go in reverse order, and
    // the engine is therefore released while ConsoleEdocBoleto still points to this console.
    ConsoleDoMotorBoleto console(*this);
    auto* motor = new TF_eDocImpressaoBoleto(nullptr);
    // Releases the engine on each way out, be it the return, the Abort or an exception that passes
    // through.
    struct Libera {
        TF_eDocImpressaoBoleto* m;
        ~Libera() { m->release(); }
    } libera{motor};
    // Company and the only-if-missing setting go in before GerenciarGeracaoBoleto, which receives
    // neither as an argument.
    motor->Empresa = empresa;
    motor->setEnviaBoletoApenasSeNaoExistir(apenasSeNaoExistir);
    try {
        return motor->GerenciarGeracaoBoleto(static_cast<TOperacaoBoleto>(operacao), true, false);
    } catch (const rtl::Abort&) {
        return false;   // the engine has said why
    }
}

// Collects the authorised notes under key 7 and the outgoing invoices due for a boleto under key
// 9, checks the titles and starts the engine. Failures end in the log here, so the caller goes on
// without a result to test.
void TF_eDoc::gerarBoletosDocumentos(data::Query& query, int operacao) {
    try {
        // Each key is emptied before it is filled; otherwise ids left by an earlier run would join
        // this one.
        U_KALDO::LimpaClausulaIn(7);
        for (query.first(); !query.eof(); query.next())
            if (rtl::copy(query.fieldByName("SITUACAO").asString(), 1, 1) == "A")
                U_KALDO::InsereClausulaIn(7, query.fieldValue("ID_NOTA_FISCAL"));
        U_KALDO::LimpaClausulaIn(9);
        bool devidos = false;
        double empresa = 0;
        Q_Documentos_Financeiros->close();
        Q_Documentos_Financeiros->open();
        for (Q_Documentos_Financeiros->first(); !Q_Documentos_Financeiros->eof(); Q_Documentos_Financeiros->next()) {
            empresa = Q_Documentos_Financeiros->fieldByName("CODIGO_EMPRESA").asFloat();
            // Rows marked "S" in DUPLICATA stay out of key 9 and do not count as due. If all rows
            // are marked, devidos stays false and the boleto step is skipped without a message.
            if (Q_Documentos_Financeiros->fieldByName("DUPLICATA").asString() == "S") continue;
            U_KALDO::InsereClausulaIn(9, Q_Documentos_Financeiros->fieldValue("SEQUENCIAL_NOTA_SAIDA"));
            devidos = true;
        }
        // The type is asked again because this method can be entered without passing through the
        // choice in atualizarLinhaDigitavel.
        if (tipoRemessaContaPadrao() == "SM" && devidos) {
            exibirLog("");
            // A refusal needs no message of its own at this point; the engine is simply not
            // started, and the keys below are still emptied.
            if (verificarTitulosBoleto()) {
                exibirLog("Iniciando geração e envio dos Boletos...");
                // Operation 1 is a resend and any other value a first send. The 1 that follows
                // turns on the setting that sends a boleto only if none exists yet.
                if (geraBoletosNotas(operacao == 1 ? opReenviar : opEnviar, 1, empresa))
                    exibirLog("Geração dos Boletos Concluída...", ui::clGreen);
                else
                    exibirLog("Falha no Envio dos Boletos!", ui::clRed);
            }
            U_KALDO::LimpaClausulaIn(7);
            U_KALDO::LimpaClausulaIn(9);
        }
    } catch (const std::exception& e) {
        exibirLog(e.what(), ui::clRed);
    }
}

// Tells whether the titles of the notes under key 7 may go to the boleto engine, so that key must
// be filled first. Titles are grouped by billing type, account and authorisation code, which means
// one check per combination instead of one per title. The account is the first one present of the
// corresponding account, the title's own and the bank's: with none, 12 and 30, account 12 is
// checked.
bool TF_eDoc::verificarTitulosBoleto() {
    auto q = U_KALDO::detail::abre(
        {"SELECT T.ID_ESPECIE_COBRANCA, NVL(T.SEQ_CONTA_CORRESPONDENTE, NVL(T.SEQUENCIAL_CONTA_CORRENTE,",
         "       B.SEQUENCIAL_CONTA_CORRENTE)) CONTA, T.SUPPLIER_CODIGO_AUTORIZACAO,",
         "       MAX(C.NUMERO_CONTA || '-' || C.DIGITO) NUMERO_CONTA",
         "  FROM KALDO_FIN.TITULO_RECEBER T",
         "  JOIN KALDO_FIN.RELACIONAMENTO_TITULO_RECEBER R ON R.SEQUENCIAL_TITULO_RECEBER = T.SEQUENCIAL_TITULO_RECEBER",
         "  JOIN KALDO_MAT.NOTA_SAIDA NS ON NS.SEQUENCIAL_NOTA_SAIDA = R.SEQUENCIAL_NOTA_SAIDA",
         "  LEFT JOIN KALDO_FIN.BANCO B ON B.CODIGO_BANCO = T.CODIGO_BANCO",
         "  LEFT JOIN KALDO_FIN.CONTA_CORRENTE C ON C.SEQUENCIAL_CONTA_CORRENTE =",
         "       NVL(T.SEQ_CONTA_CORRESPONDENTE, NVL(T.SEQUENCIAL_CONTA_CORRENTE, B.SEQUENCIAL_CONTA_CORRENTE))",
         " WHERE NS.ID_NOTA_FISCAL IN (SELECT NUMERO FROM KALDO.CLAUSULA_IN WHERE CHAVE = 7)",
         " GROUP BY T.ID_ESPECIE_COBRANCA, NVL(T.SEQ_CONTA_CORRESPONDENTE, NVL(T.SEQUENCIAL_CONTA_CORRENTE,",
         "       B.SEQUENCIAL_CONTA_CORRENTE)), T.SUPPLIER_CODIGO_AUTORIZACAO"});
    // No title at all: there is nothing to generate.
    bool ok = false;
    for (q->first(); !q->eof(); q->next()) {
        // A group with an authorisation code passes without the account check.
        if (!rtl::trim(q->fieldByName("SUPPLIER_CODIGO_AUTORIZACAO").asString()).empty()) {
            ok = true;
            continue;
        }
        // Because the loop stops at the first refusal, ok holds the verdict for all groups:
        // passed, passed, refused gives false, and later groups are not looked at.
        ok = U_KALDO::VerificaHomologacaoBoleto(q->fieldByName("NUMERO_CONTA").asString(), true,
                                               q->fieldByName("ID_ESPECIE_COBRANCA").asInteger(),
                                               q->fieldByName("CONTA").asInteger());
        if (!ok) break;
    }
    return ok;
}

// Sends the expedition file by email for each note whose recipient is a client that asks for it
// and has a usable layout. A note that fails a condition is skipped and the walk goes on to the
// next.
void TF_eDoc::processarArquivosExpedicao(data::Query& query) {
    bool configurando = false;
    for (query.first(); !query.eof(); query.next()) {
        FcontrolaExibicaoMSGExpedicao = 0;
        Value dest = query.fieldValue("ID_ENTIDADE_DEST");
        auto cli = U_KALDO::detail::abre({"SELECT C.ENVIAR_ARQUIVO_EXPEDICAO_EMAIL, C.ID_LAYOUT_ARQUIVO_EXP_REC",
                                          "  FROM KALDO_FIN.CLIENTE C",
                                          "  JOIN KALDO_VEN.ENTIDADE E ON E.ID_ENTIDADE = C.ID_ENTIDADE",
                                          " WHERE E.ID_ENTIDADE = :id"},
                                         {{"id", dest}});
        // A recipient without a client record has no preferences to follow, so it is passed over
        // without a message.
        if (cli->isEmpty()) continue;
        Value layout = cli->fieldValue("ID_LAYOUT_ARQUIVO_EXP_REC");
        Q_VerificaLayoutExp->close();
        Q_VerificaLayoutExp->paramByName("id_layout").setValue(layout);
        Q_VerificaLayoutExp->open();
        // A layout the check query does not return gives an empty text, which matches neither
        // refusal below, so the note goes on.
        std::string s = Q_VerificaLayoutExp->isEmpty() ? std::string()
                                                       : Q_VerificaLayoutExp->fieldByName("SITUACAO").asString();
        std::string inicio = "Arquivo Expedição não enviado porque o Layout " + data::valueAsString(layout) +
                             " parametrizado nas Preferências do Cliente " + data::valueAsString(dest);
        // In this query the letters name the reason for refusal: "A" is a layout that is not
        // active, "B" one of another type. It must not be read as the "A" of an authorised note.
        if (s == "A") {
            exibirLog(inicio + " não está Ativo.", ui::clRed);
            continue;
        }
        if (s == "B") {
            exibirLog(inicio + " não é do tipo Expedição.", ui::clRed);
            continue;
        }
        // Tested after the layout, so a bad layout is reported even for a client that has the
        // email switched off.
        if (cli->fieldByName("ENVIAR_ARQUIVO_EXPEDICAO_EMAIL").asInteger() != 1) continue;
        // The two preparation lines are logged once per run, at the first note that gets this far.
        if (!configurando) {
            exibirLog("Configurando Layout Da Expedição para envio de email...");
            exibirLog("Carregando parâmetros...");
            configurando = true;
        }
        Q_LayoutArquivoCampos->close();
        Q_LayoutArquivoCampos->paramByName("id_layout").setValue(layout);
        Q_LayoutArquivoCampos->open();
        // A layout without fields has nothing to write, so no file is sent for it.
        if (!Q_LayoutArquivoCampos->isEmpty())
            enviarArquivoExpedicao(*Q_LayoutArquivoCampos, query.fieldByName("NUMERO_DOCUMENTO").asString(),
                                   query.fieldByName("CODIGO_EMPRESA").asFloat(), query.fieldByName("NOME_DEST").asString(),
                                   data::valueAsFloat(layout), query.fieldByName("ID_NOTA_FISCAL").asFloat(),
                                   data::valueAsFloat(dest));
    }
    if (FcontrolaExibicaoMSGExpedicao == 1 && vExisteAutoTexto)
        exibirLog("Envio de email com o Layout da Expedição finalizado.");
}

// Card payments --------------------------------------------------------------------

namespace {

std::string moeda(double v) { return rtl::formatFloat("#,##0.00", v); }
// Compares money in whole cents, so the noise of floating point does not decide: 100.004 against
// 100.00 is 10000 against 10000 and gives false, while 100.01 against 100.00 gives true.
bool maiorEmCentavos(double a, double b) { return std::llround(a * 100) > std::llround(b * 100); }

} // namespace

// Invoice of the current card row back to processing; a failure of that write is logged too.
void TF_eDoc::cartaoEmProcessamento(const std::string& motivo) {
    try {
        // Takes the invoice from the current row of Q_VendasCartao, so the cursor must still stand
        // on the sale that failed. The reason is logged after this even when the write itself
        // fails.
        setarSituacaoNFeProcessamento(Q_VendasCartao->fieldByName("ID_NOTA_FISCAL").asInteger());
    } catch (const std::exception& s) {
        exibirLog(s.what(), ui::clRed);
    }
    exibirLog(motivo, ui::clRed);
}

// Checks the card pre-authorisation of each sale and sends the invoice back to processing at the
// first test that fails: validity, then status, then amount. One sale's failure does not stop the
// others.
void TF_eDoc::verificarPreAutorizacaoCartao() {
    Q_VendasCartao->close();
    Q_VendasCartao->open();
    // Leaves before the card client is created when there are no card sales.
    if (Q_VendasCartao->isEmpty()) return;
    std::unique_ptr<ClienteCartao> cliente = criarClienteCartao();
    for (Q_VendasCartao->first(); !Q_VendasCartao->eof(); Q_VendasCartao->next()) {
        std::string pedido = Q_VendasCartao->fieldByName("SEQUENCIAL_PEDIDO").asString();
        exibirLog("Integração Vendas Cartão - Consultando Pagamento ..." + Q_VendasCartao->fieldByName("DOCUMENTO").asString());
        try {
            std::string json, resultado;
            cliente->ConsultarPagamentoCheckoutOrderNumber(pedido, json, resultado);
            // A refusal reported as text is thrown, so it takes the same road through the catch as
            // a failed call.
            if (resultado != "OK") throw rtl::Exception(resultado);
            Q_HistoricoTransacaoCartao->close();
            Q_HistoricoTransacaoCartao->paramByName("sequencial_pedido").setValue(Q_VendasCartao->fieldValue("SEQUENCIAL_PEDIDO"));
            // The history is opened after the service was consulted, and only its first row is
            // used.
            Q_HistoricoTransacaoCartao->open();
            Q_HistoricoTransacaoCartao->first();
            data::Dataset& h = *Q_HistoricoTransacaoCartao;
            // An empty history has no row to read, so date and status get defaults. Status 0 is
            // neither of the two accepted below.
            rtl::DateTime vigencia = h.isEmpty() ? rtl::DateTime() : h.fieldByName("VIGENCIA_AUTORIZACAO").asDateTime();
            int status = h.isEmpty() ? 0 : int(h.fieldByName("STATUS").asInteger());
            // Uses the server's clock, so a wrong clock on the workstation does not matter. At the
            // exact moment of expiry the authorisation still holds, as the comparison is strict.
            if (U_KALDO::ServerDateTime() > vigencia)
                cartaoEmProcessamento("A Pré Autorização do Cartão de Crédito do Pedido " + pedido + " expirou!");
            else if (status != 2 && status != 7)
                cartaoEmProcessamento("A Pré Autorização do Cartão de Crédito do Pedido " + pedido + " está com status (" +
                                      h.fieldByName("DESCRICAO_STATUS").asString() + ")");
            else if (maiorEmCentavos(Q_VendasCartao->fieldByName("VALOR_TOTAL").asFloat(), h.fieldByName("VALOR").asFloat()))
                cartaoEmProcessamento("O Valor da Nota Fiscal (" + moeda(Q_VendasCartao->fieldByName("VALOR_TOTAL").asFloat()) +
                                      ") ultrapassa o valor Pré Autorizado no Cartão de Crédito (" +
                                      moeda(h.fieldByName("VALOR").asFloat()) + ")");
        } catch (const std::exception& e) {
            cartaoEmProcessamento(U_KALDO::MensagemErroPkg(e.what()));
        }
    }
}

// Captures the payment of each card sale after the same opening steps as the check above. A result
// other than "OK" becomes an exception; the catch logs it and returns the invoice to processing,
// and the next sale is then tried.
void TF_eDoc::capturarTransacoesCartao() {
    Q_VendasCartao->close();
    Q_VendasCartao->open();
    if (Q_VendasCartao->isEmpty()) return;
    std::unique_ptr<ClienteCartao> cliente = criarClienteCartao();
    for (Q_VendasCartao->first(); !Q_VendasCartao->eof(); Q_VendasCartao->next()) {
        exibirLog("Integração Vendas Cartão - Atualizando valor da transação ..." +
                  Q_VendasCartao->fieldByName("DOCUMENTO").asString());
        try {
            std::string json, resultado;
            cliente->CapturarTransacao(Q_VendasCartao->fieldByName("SEQUENCIAL_PEDIDO").asString(), json, resultado);
            if (resultado != "OK") throw rtl::Exception(resultado);
            exibirLog("Integração Vendas Cartão - Transação OK", ui::clGreen);
        } catch (const std::exception& e) {
            cartaoEmProcessamento(U_KALDO::MensagemErroPkg(e.what()));
        }
    }
}

// The pallet voucher ---------------------------------------------------------------

void TF_eDoc::mostrarValePallet() {
    // The report keeps only the address of this pipeline, so it must live until the preview has
    // closed; as a local declared first it is destroyed last. Q_ValePallet is neither opened nor
    // given parameters by this method.
    report::DatasetPipeline dados(*Q_ValePallet);
    report::Report r;
    r.title = "Vale Pallet";
    r.pipeline = &dados;
    report::Band& t = r.addBand(report::BandKind::Title, "TitleBand", 14);
    t.label("lblTitulo", 0, 2, 190, 8, "VALE PALLET").font = report::Font{"Arial", 14, true};
    // Rows start at 2, 10 and 18, each 6 high, so the last ends at 18 + 6 = 24, the height of the
    // band. Another row needs a taller band.
    report::Band& d = r.addBand(report::BandKind::Detail, "DetailBand", 24);
    d.label("lblRomaneio", 0, 2, 40, 6, "Romaneio:");
    d.dataText("dbRomaneio", 42, 2, 60, 6, "SEQUENCIAL_ROMANEIO");
    d.label("lblQuantidade", 0, 10, 40, 6, "Pallets:");
    d.dataText("dbQuantidade", 42, 10, 60, 6, "QUANTIDADE_PALLET");
    d.label("lblAssinatura", 0, 18, 190, 6, "Recebido por: ______________________________________");
    TF_Preview preview(this);
    preview.Execute(r);
}
