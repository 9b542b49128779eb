// "&Importar" of the V3 import form: the checks before anything is written, then the
// purchase invoice, its items, the supplier-material links, the unit conversions, the
// category's mappings and the payable titles in one transaction.
#include <algorithm>
#include <cmath>
#include <set>

#include "framework/routines/Consulta.h"
#include "framework/routines/Sessao.h"
#include "platform/data/Database.h"
#include "platform/data/Field.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"
#include "platform/ui/Driver.h"
#include "purchases/Importacao.h"
#include "purchases/U_Nota_Entrada_Detalhe_Item_Novo.h"
#include "supplierimport/CamposForm.h"
#include "supplierimport/U_Dados_XML_Novo.h"
#include "supplierimport/U_Nota_Entrada_DE_PARA_Produtos_V3_Novo.h"

using data::Value;
using U_KALDO::detail::abre;
using U_KALDO::detail::executa;
using U_KALDO::detail::valor;
using namespace supplierimport;

namespace {


// A refusal found once the booking has begun writing: what it wrote is rolled back before the
// box waits on the clerk (the booking's failure would roll it back right after anyway).
void desfazGravacao() { data::Database::byName("Data_Base").rollbackActive(); }

// A box, then a silent stop; the text itself during an unattended import.
[[noreturn]] void recusa(const std::string& t, ui::Control* foco = nullptr, const char* titulo = ".:: Informação ::.") {
    // The exception is thrown without a rollback here, since B_GravaClick rolls back whatever is
    // open when it catches it.
    if (ImportacaoMultiCTeOculta) throw rtl::Exception(t);
    desfazGravacao();
    ui::messageBox(t, titulo, ui::MsgType::Information);
    // The focus moves after the box is closed, and just to a control that can take it.
    if (foco && foco->canFocus()) foco->setFocus();
    throw rtl::Abort();
}

// For optional ids where 0 means none: a stored 0 would point at a row, NULL does not.
Value nulo(double v) { return v == 0 ? Value() : Value(v); }

// A text that is no number gives 0, which the checks below read as not informed. Unlike the
// whole-number reader of the cost code, this one keeps a fraction.
double codigo(const std::string& s) {
    double v = 0;
    return rtl::tryStrToFloat(rtl::trim(s), v) ? v : 0;
}

} // namespace

// Walks the grid in its current index order and leaves the cursor past the last row. The result is
// a snapshot: later edits of the grid do not reach it, and gravaNota must set the index first
// because the order of its lines comes from here.
std::vector<LinhaItem> TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::linhasGrade() {
    std::vector<LinhaItem> r;
    data::Dataset& d = *RxMemoryData;
    for (d.first(); !d.eof(); d.next()) r.push_back(linhaAtual());
    return r;
}

// Copies the row the cursor is on into a plain record, so the booking can change tax bases and
// values without touching what the clerk sees.
LinhaItem TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::linhaAtual() {
    data::Dataset& d = *RxMemoryData;
    LinhaItem l;
    l.id_item = int(numero(d, "id_item"));
    l.ProdutoDe = texto(d, "ProdutoDe");
    l.ProdutoPara = texto(d, "ProdutoPara");
    l.DescricaoProdutoPara = texto(d, "DescricaoProdutoPara");
    // The flag is held as text and just the exact word "True" counts; an empty field means the
    // line is not grouped.
    l.AgruparMaterial = texto(d, "AgruparMaterial") == "True";
    l.ProdutoQtde = numero(d, "ProdutoQtde");
    l.ProdutoUnitario = numero(d, "ProdutoUnitario");
    l.ProdutoValor = numero(d, "ProdutoValor");
    l.DescontoItem = numero(d, "DescontoItem");
    l.DespesasAcessorias = numero(d, "DespesasAcessorias");
    l.ValorFrete = numero(d, "ValorFrete");
    l.ProdutoValorLiquido = numero(d, "ProdutoValorLiquido");
    l.QuantidadeConvertida = numero(d, "QuantidadeConvertida");
    l.FatorConversao = numero(d, "FatorConversao");
    l.QuantidadeCompra = numero(d, "QuantidadeCompra");
    l.UnidadeMedida = texto(d, "UnidadeMedida");
    l.UnidadeMaterial = texto(d, "UnidadeMaterial");
    l.UnidadeEstoque = texto(d, "UnidadeEstoque");
    l.CodigoAlmoxarifado = numero(d, "CodigoAlmoxarifado");
    l.AplicacaoDireta = int(numero(d, "AplicacaoDireta"));
    l.QtdeCxPc = int(numero(d, "QtdeCxPc"));
    // Read when return notes are matched to shipments; otherwise the member keeps its default.
    if (vRealizaApontamentoRetornoNotaRemessa == 1) l.SequencialNotaSaida = numero(d, "SequencialNotaSaida");
    l.CfopDe = texto(d, "CfopDe");
    l.CfopPara = texto(d, "CfopPara");
    l.IcmsDe = texto(d, "IcmsDe");
    l.IcmsPara = texto(d, "IcmsPara");
    l.IpiDe = texto(d, "IpiDe");
    l.IpiPara = texto(d, "IpiPara");
    l.CofinsDe = texto(d, "CofinsDe");
    l.CofinsPara = texto(d, "CofinsPara");
    l.AliquotaIcms = numero(d, "AliquotaIcms");
    l.ReducaoIcms = numero(d, "ReducaoIcms");
    l.AliquotaIcmsST = numero(d, "AliquotaIcmsST");
    l.AliquotaIPI = numero(d, "AliquotaIPI");
    l.AliquotaPis = numero(d, "AliquotaPis");
    l.AliquotaCofins = numero(d, "AliquotaCofins");
    l.BaseCalculoIcms = numero(d, "BaseCalculoIcms");
    l.ValorIcms = numero(d, "ValorIcms");
    l.BaseCalculoIcmsST = numero(d, "BaseCalculoIcmsST");
    l.ValorIcmsST = numero(d, "ValorIcmsST");
    l.BaseCalculoIPI = numero(d, "BaseCalculoIPI");
    l.ValorIPI = numero(d, "ValorIPI");
    l.BaseCalculoPIS = numero(d, "BaseCalculoPIS");
    l.ValorPIS = numero(d, "ValorPIS");
    l.BaseCalculoCofins = numero(d, "BaseCalculoCofins");
    l.ValorCofins = numero(d, "ValorCofins");
    l.BASE_CALCULO_ICMS_ST_RETIDO = numero(d, "BASE_CALCULO_ICMS_ST_RETIDO");
    l.ALIQUOTA_ICMS_ST_RETIDO = numero(d, "ALIQUOTA_ICMS_ST_RETIDO");
    l.VALOR_ICMS_ST_RETIDO = numero(d, "VALOR_ICMS_ST_RETIDO");
    l.ALIQUOTA_RED_ICMS_ST_RETIDO = numero(d, "ALIQUOTA_RED_ICMS_ST_RETIDO");
    // The member stays empty for a null field, so that "not given" is stored as NULL and remains
    // distinct from a format of 0.
    if (!d.fieldByName("FORMATO_ICMS_ST_RETIDO").isNull())
        l.FORMATO_ICMS_ST_RETIDO = int(numero(d, "FORMATO_ICMS_ST_RETIDO"));
    l.id_parametro_imp_ent_ICMS = numero(d, "id_parametro_imp_ent_ICMS");
    l.id_parametro_imp_ent_IPI = numero(d, "id_parametro_imp_ent_IPI");
    l.id_parametro_imp_ent_PISCOFINS = numero(d, "id_parametro_imp_ent_PISCOFINS");
    return l;
}

// Tests the grid's current row, so gravaNota calls it inside its loop, after CfopPara is known to
// be filled. A pass returns silently; a refusal leaves by exception.
void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::validaCfopEntrada() {
    data::Dataset& d = *RxMemoryData;
    if (!politica.cfopCTePorEstado) {
        // the older forms: the supplier's CFOP decides for a CT-e too; a warning, no prefix
        auto r = RecusaCfopEntrada(true, texto(d, "CfopDe"), texto(d, "CfopPara"), UF, UfDestinatario, false, "");
        if (!r) return;
        // The text is cut to start at "O CFOP", dropping whatever stands before it. A refusal text
        // must therefore contain these words: if they were not found, substr would throw instead
        // of showing the warning.
        const std::string t = r->substr(r->find("O CFOP"));
        if (ImportacaoMultiCTeOculta) throw rtl::Exception(t);
        ui::messageDlg(t, ui::MsgType::Warning, ui::Buttons_OK);
        throw rtl::Abort();
    }
    // The exception by state is looked up for documents other than an NF-e, and then just when
    // interstate transport is allowed; for an NF-e it stays false. One row for the recipient's
    // state and the typed category is enough.
    bool excecao = false;
    if (especieDocumento != "NFe" && vPermiteTrasporteInterestadual == 1)
        excecao = !valor({"/*PRG# 1754*/ SELECT 1 FROM KALDO_MAT.CATEGORIA_EXCECAO_UF_CFOP",
                          " WHERE UF = :uf AND SEQUENCIAL_CATEGORIA_ENTRADA = :categoria"},
                         {{"uf", Value(UfDestinatario)}, {"categoria", Value(codigo(edt_CategoriaEntrada->text()))}})
                        .isNull();
    auto r = RecusaCfopEntrada(especieDocumento == "NFe", texto(d, "CfopDe"), texto(d, "CfopPara"), UF, UfDestinatario,
                               excecao, nNF);
    if (r) throw rtl::Exception(*r);
}

// Steps that write nothing; each refusal shows its box and stops. False when the user
// declined.
bool TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::verificaAntesDeGravar() {
    // Cleared at the start of each attempt: gravaNota sets it when an item credits a tax, and
    // atualizaDadosCustoMedioUnitario does nothing while it is false. Each refusal below leaves by
    // exception, a declined question included, so B_GravaClick need not look at the result.
    geraCustoMedio = false;
    const double categoria = codigo(edt_CategoriaEntrada->text());
    // A category of 0 leaves the earlier value standing, but the category check below then refuses
    // the import before it is used.
    if (categoria != 0) SeqCategoriaEntrada = Value(categoria);
    // The server's date is the reference, so a workstation with a wrong clock cannot let a future
    // date through.
    const rtl::DateTime hoje = U_KALDO::ServerDateTime().dateOnly();
    const auto& pol = politica;
    if (edt_Data->isNull()) recusa(pol.texto(nNF, "Operação não realizada! Data Entrada deve ser informada"), edt_Data);
    // Both sides are cut to the day: an entry dated today passes whatever its hour. The empty date
    // was refused just above, so the value can be read here.
    if (edt_Data->date()->dateOnly().value > hoje.value)
        recusa(pol.texto(nNF, "Operação não realizada! Data Entrada não pode ser superior a data atual."), edt_Data);
    // The empty case is tested first because the second half of the condition reads the date.
    if (edt_DataEmi->isNull() || edt_DataEmi->date()->dateOnly().value > hoje.value)
        recusa(pol.texto(nNF, "Operação não realizada! Data Emissão não pode ser superior a data atual ou Data Emissão "
                              "não informada."),
               edt_DataEmi);
    // Besides the typed code, the category's row must be loaded, since the booking reads its flags
    // from that query.
    if (categoria == 0 || !q_CategoriaEntrada->active() || q_CategoriaEntrada->isEmpty())
        recusa(pol.texto(nNF, "Operação não realizada! Categoria de Entrada deve ser informada."), edt_CategoriaEntrada);
    // the older forms demand no link and check no referenced document
    if (!pol.vinculosCategoria) return true;
    // The order is demanded just while its box is shown, so a hidden box cannot block the import.
    if (gbOrdemCompra->visible() && categoriaExigeOrdemCompra(categoria) && RxMemoryOrdemCompra->isEmpty())
        recusa("Operação não realizada! Ordem de Compra deve ser preenchida, pois na Categoria Informada é Obrigatório.");
    // A contract category needs both the contract and a due date that is not before the entry
    // date. Entry on the 10th with a due date on the 10th passes; a due date on the 9th is
    // refused.
    if (contrato_despesa == 1) {
        if (codigo(edtContrato->text()) == 0)
            recusa("Operação não realizada! Contrato de Despesa deve ser preenchido, pois na Categoria Informada é "
                   "Obrigatório.");
        // an empty due date is before any entry date
        if (!edtDataVencimento->date() || edtDataVencimento->date()->dateOnly().value < edt_Data->date()->dateOnly().value)
            recusa("Operação não realizada! A data de entrada da nota não pode ser maior que a data de vencimento da "
                   "parcela do título do contrato");
    }
    if (ordem_compra_animais == 1 && RxMemoryOcAnimais->isEmpty())
        recusa("Operação não realizada! Uma Ordem de Compra de Animais deve ser informada, pois na Categoria Informada é "
               "Obrigatório.");
    if (solicita_boletim_ocorrencia == 1 && RxMemoryBO->isEmpty())
        recusa("Operação não realizada! Um Boletim de Ocorrência deve ser informado, pois na Categoria Informada é "
               "Obrigatório.");
    // Asked when a title is present and its supplier differs from the invoice's. This one question
    // can be accepted; answering no stops the import like the other refusals.
    if (!RxMTitulos->isEmpty() && numero(*RxMTitulos, "Fornecedor") != codFornecNf) {
        if (ui::messageDlg("O Fornecedor informado no Título a Pagar é diferente do Fornecedor da Nota de Entrada.\r"
                           "Deseja realmente importar a nota, sendo o fornecedor do título diferente do fornecedor da "
                           "nota?",
                           ui::MsgType::Confirmation, ui::Buttons_YesNo) != ui::Result_Yes)
            recusa("Operação não realizada!");
    }
    // A CT-e may be booked after the invoices it carries: each referenced key must be found among
    // this company's purchase or sales invoices, and in the state the tests below ask for.
    if (especieDocumento == "CTe") {
        data::Dataset& r = *RxMemoryDocRelacionados;
        for (r.first(); !r.eof(); r.next()) {
            const std::string chave = texto(r, "chaveacesso");
            // The order puts 'E' before 'S', and the tests read the first row, so when a key is
            // found on both sides the purchase invoice is the one that decides.
            auto q = abre({"/*PRG# 1754*/ SELECT * FROM (",
                           "SELECT 'E' TIPO, N.SITUACAO FROM KALDO_MAT.NOTA_ENTRADA N",
                           " WHERE N.CODIGO_EMPRESA = :empresa AND N.CHAVE_ACESSO_NFE = :chave",
                           "UNION ALL",
                           "SELECT 'S' TIPO, S.SITUACAO FROM KALDO_MAT.NOTA_SAIDA S",
                           "  JOIN KALDO_NFE.NOTA_FISCAL NF ON NF.ID_NOTA_FISCAL = S.ID_NOTA_FISCAL",
                           " WHERE S.CODIGO_EMPRESA = :empresa AND NF.CHAVE_ACESSO = :chave) X ORDER BY TIPO"},
                          {{"empresa", Value(CodigoEmpresa)}, {"chave", Value(chave)}});
            std::string erro;
            // A purchase invoice must have state "F" and a sales invoice state "I". The three
            // cases exclude each other, so erro holds one text or stays empty when the document
            // may be used.
            if (q->isEmpty())
                erro = "Atenção! Não foi encontrada a Nota de Entrada ou Saída correspondente a Nota informada em "
                       "\"Documentos Referenciados\"!\rChave de acesso: " + chave + "\rÉ necessário lança-la primeiro.";
            else if (texto(*q, "TIPO") == "E" && texto(*q, "SITUACAO") != "F")
                erro = "Atenção! A Nota de Entrada correspondente a Nota informada em \"Documentos Referenciados\" não "
                       "está \"FECHADA\"!\rChave de acesso: " + chave + "\rÉ necessário fechar essa nota primeiro.";
            else if (texto(*q, "TIPO") == "S" && texto(*q, "SITUACAO") != "I")
                erro = "Atenção! A Nota de Saida correspondente a Nota informada em \"Documentos Referenciados\" não "
                       "está \"AUTORIZADA\"!\rChave de acesso: " + chave + "\rÉ necessário verificar a situação da nota "
                       "primeiro.";
            // The first document that fails ends the loop; later ones are checked on the next
            // attempt.
            if (!erro.empty()) {
                if (ImportacaoMultiCTeOculta) throw rtl::Exception(erro);
                ui::messageDlg(erro, ui::MsgType::Error, ui::Buttons_OK);
                throw rtl::Abort();
            }
        }
    }
    return true;
}

void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::B_GravaClick() {
    ExecutaOnExit();
    // Stands outside the try block, so its refusals reach the caller as they are, without the
    // rollback and the wrapping below.
    verificaAntesDeGravar();
    // the booking's transaction starts with its first write (gravaNota): a box of its checks waits
    // for the clerk with nothing of it open
    data::Database& db = data::Database::byName("Data_Base");
    // Splits the failures in two: before the commit the work is undone and the form stays for
    // another try; after it the invoice exists, and the form must close.
    bool gravada = false;
    try {
        gravaNota();
        // the document is stored before its file leaves the source folder
        if (politica.arquivoXml == ArquivoXml::NaTransacao) gravaArquivoXML(SequencialNotaEntrada);
        // The move comes before the commit, so a file that cannot be moved makes the whole booking
        // roll back.
        if (politica.moveArquivo && F_Dados_XML_Novo) F_Dados_XML_Novo->moverXML();
        if (politica.custoMedio == CustoMedioUnitario::AntesDoCommit) atualizaDadosCustoMedioUnitario(SequencialNotaEntrada);
        ImportacaoGravando = true;
        db.commit();
        // Set directly after the commit, because entregaNota can still throw inside this same
        // block and must not be taken for a failed booking.
        gravada = true;
        entregaNota();
    } catch (const std::exception& e) {
        // The transaction may be gone already: the refusals shown in a box roll back before they
        // wait for the clerk.
        if (db.inTransaction()) db.rollback();
        // the grid the clerk goes on with is in the document's order again
        if (!gravada) {
            // gravaNota sorted the grid by material; the empty index field list undoes that.
            RxMemoryData->checkBrowseMode();
            RxMemoryData->setIndexFieldNames("");
        }
        // after the commit the invoice stays booked and the form closes all the same: left open it
        // would book the same document again
        if (!gravada) SequencialNotaEntrada = 0;
        else close();
        // Under this policy the caller gets the original exception, its type included.
        if (politica.falhaSemEnvelope) throw;
        // the older forms end a refusal read in its box there; this one wraps it like any failure
        const bool recusada = dynamic_cast<const rtl::Abort*>(&e) != nullptr;
        // An Abort means the clerk has read the reason in a box. The older forms pass it on
        // silently; V3 and the unattended import go on to wrap it.
        if (recusada && !ImportacaoMultiCTeOculta && politica.geracao != Geracao::V3) throw;
        // An Abort is thrown without a text of its own, so a fixed one stands in for it in the
        // message.
        std::string motivo = recusada ? std::string("Operação cancelada") : e.what();
        throw rtl::Exception(politica.falha(doc.NumeroNota, motivo));
    }
    close();
}

// After the commit: when the purchase-invoice windows are there, the invoice is shown in them,
// stored with its document and closed.
void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::entregaNota() {
    // Runs after the commit, so nothing here can undo the invoice. A failure of the close is
    // collected and reported; one raised by another step goes up to B_GravaClick, which closes the
    // form and reports it.
    bool inconsistente = false;
    // what the close found: its warnings and refusals, and a failure it raised
    std::vector<std::string> inconsistencias;
    // The callbacks of janelasNota are optional and tested before use. Without the one that shows
    // the invoice, the close and the document storage tied to those windows are skipped.
    if (janelasNota.mostra) {
        if (!ImportacaoMultiCTeOculta) {
            pnlGerandoNota->setLeft(width() / 2 - pnlGerandoNota->width() / 2);
            pnlGerandoNota->setTop(height() / 2 - pnlGerandoNota->height() / 2);
            pnlGerandoNota->setVisible(true);
        }
        // The destructor hides the progress panel at the end of this block, also when a step in it
        // throws, and before the result box below is shown.
        struct Esconde {
            ui::Panel* p;
            ~Esconde() { p->setVisible(false); }
        } esconde{pnlGerandoNota};
        janelasNota.mostra(SequencialNotaEntrada);
        // One of three places that can store the document; the policy picks one of them. The
        // others are inside the booking's transaction and below, once the windows are done.
        if (politica.arquivoXml == ArquivoXml::ComAsJanelas) gravaArquivoXML(SequencialNotaEntrada);
        // the close runs on the clerk's behalf: its boxes wait for no one (its writes may be open
        // behind them) and are told once, with the import's own message
        ui::MessageLog avisos(ui::MessageLog::Boxes::Held);
        // Caught here because the invoice is already committed: a close that fails leaves it open,
        // and the import still ends with a message.
        try {
            if (janelasNota.fecha && politica.fechaNota) janelasNota.fecha();
        } catch (const std::exception& e) {
            inconsistente = true;
            // An Abort brings no text; what its box said is held in avisos. Other exceptions are
            // kept because they may not have been shown in a box.
            if (!dynamic_cast<const rtl::Abort*>(&e)) inconsistencias.push_back(e.what());
        }
        // The texts of the boxes come first, then the exceptions not already among them, so a
        // failure that was both shown and raised is told once.
        std::vector<std::string> vistas = avisos.distinctTexts();
        for (const std::string& t : inconsistencias)
            if (std::find(vistas.begin(), vistas.end(), t) == vistas.end()) vistas.push_back(t);
        inconsistencias = std::move(vistas);
    }
    if (politica.arquivoXml == ArquivoXml::DepoisDoCommit) gravaArquivoXML(SequencialNotaEntrada);
    if (politica.custoMedio == CustoMedioUnitario::DepoisDoCommit) atualizaDadosCustoMedioUnitario(SequencialNotaEntrada);
    if (ImportacaoMultiCTeOculta) {
        // B_GravaClick catches this with the invoice committed: it closes the form and passes the
        // text on to the unattended run.
        if (inconsistente) throw rtl::Exception("Multi CTe importado com inconsistências");
    } else {
        // what the close said, under the import's own message
        std::string texto = inconsistente ? "Documento " + doc.NumeroNota + " - Importado com inconsistências!"
                                          : politica.sucesso(doc.NumeroNota);
        // An empty line separates the import's message from the first finding, and a single break
        // separates the findings from each other.
        for (size_t i = 0; i < inconsistencias.size(); ++i) texto += (i ? "\r" : "\r\r") + inconsistencias[i];
        if (inconsistente) ui::messageBox(texto, "Atenção", ui::MsgType::Warning);
        else ui::messageBox(texto, "Informação", ui::MsgType::Information);
    }
    // The grid is read again for this reminder, and one direct-application line is enough to show
    // it.
    if (politica.avisoAplicacaoDireta) {
        bool direta = false;
        for (const LinhaItem& l : linhasGrade()) direta = direta || l.AplicacaoDireta == 1;
        if (direta)
            ui::messageBox("No documento importado existem itens de aplicação direta.\rAntes de fechar esta nota de "
                           "entrada deverá ser informado a distribuição de custos do item.",
                           "Importação XML", ui::MsgType::Information);
    }
    // Comes last, after the boxes above have been answered. It is not reached when an unattended
    // import was reported as inconsistent.
    if (janelasNota.edita) janelasNota.edita();
}

void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::atualizaDadosCustoMedioUnitario(double sequencial) {
    // Without an item that credits a tax there is nothing to recompute.
    if (!geraCustoMedio) return;
    // the new invoice's own header, whatever row the purchase-invoice browser holds
    auto nota = abre({"/*PRG# 1754*/ SELECT * FROM KALDO_MAT.NOTA_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = :nota"},
                     {{"nota", Value(sequencial)}});
    auto itens = abre({"/*PRG# 1754*/ SELECT * FROM KALDO_MAT.ITEM_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = :nota",
                       " ORDER BY SEQUENCIAL_ITEM_ENTRADA"},
                      {{"nota", Value(sequencial)}});
    // With no header or no items there is no row to work on.
    if (nota->isEmpty() || itens->isEmpty()) return;
    // The item window is created for its calculation and is not shown. Its MainTable is a plain
    // pointer to the item query, so that query must outlive the window; being declared first, it
    // is destroyed after it.
    auto janela = std::make_unique<TF_Nota_Entrada_Detalhe_Item_Novo>(nullptr, *nota, nullptr);
    janela->MainTable = itens.get();
    // what the unit cost reads and sets on the row goes back to the item
    static const char* const kCampos[] = {"VALOR_UNITARIO",  "CODIGO_EMPRESA",          "TOTAL_PRODUTOS_NOTA",
                                          "DESCONTOS_NOTA",  "DESPESAS_ACESSORIAS_NOTA", "FRETE_NOTA",
                                          "VALOR_DIFERENCIAL_ALIQUOTA", "BASE_DIFERENCIAL_ALIQUOTA"};
    // outside the booking's transaction: each item is stored as it is sent
    U_KALDO::detail::semTransacao([&] {
    for (itens->first(); !itens->eof(); itens->next()) {
        // The calculation works on the row in edit mode, and its results are then sent by the
        // statement built below, one item at a time.
        itens->edit();
        // the older form books with its own variant of the unit cost
        if (politica.geracao == supplierimport::Geracao::V1)
            janela->Valor_Unitario_Importacao();
        else
            janela->Valor_Unitario();
        itens->post();
        std::string sets;
        // Column and parameter share a name, so one list drives both the statement and its values:
        // it starts "VALOR_UNITARIO = :VALOR_UNITARIO, CODIGO_EMPRESA = :CODIGO_EMPRESA". A column
        // added to kCampos needs no other change here.
        for (const char* c : kCampos) sets += std::string(sets.empty() ? "" : ", ") + c + " = :" + c;
        data::Query u;
        u.sql = {"/*PRG# 1754*/ UPDATE KALDO_MAT.ITEM_ENTRADA SET " + sets, " WHERE SEQUENCIAL_ITEM_ENTRADA = :item"};
        for (const char* c : kCampos) u.paramByName(c).setValue(itens->fieldByName(c).value());
        u.paramByName("item").setValue(itens->fieldByName("SEQUENCIAL_ITEM_ENTRADA").value());
        u.execSql();
    }
    });
}

// The document itself, kept with the invoice when it has fewer than 5000 characters
// (committed at once).
void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::gravaArquivoXML(double sequencial) {
    // A document of 4999 characters is stored and one of 5000 is not; the invoice is booked either
    // way and no message tells of it.
    if (rtl::length(XMLDocument1.XML) >= 5000) return;
    // inside the booking's transaction it waits for the booking's commit
    const bool naTransacao = politica.arquivoXml == ArquivoXml::NaTransacao;
    // A COMMIT inside the block ends the session's whole transaction. Within the booking it must
    // be left out, or a half-finished invoice would become permanent before B_GravaClick commits.
    executa({"/*PRG# 1754*/ BEGIN",
             " UPDATE KALDO_MAT.NOTA_ENTRADA SET ARQUIVO_XML = :xml WHERE SEQUENCIAL_NOTA_ENTRADA = :sequencial;",
             naTransacao ? "" : " COMMIT;",
             " END;"},
            {{"xml", Value(XMLDocument1.XML)}, {"sequencial", Value(sequencial)}});
}

// The CT-e line's material, unit and tax codes as booked, for the next CT-e of the category;
// an existing row for the category and line stays as it is.
void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::gravaParametrosCte(double material, const std::string& unidade,
                                                                 const std::string& cstIcms, double aliqIcms,
                                                                 const std::string& cstIpi, double aliqIpi,
                                                                 const std::string& cstPisCofins, double aliqPis,
                                                                 double aliqCofins) {
    // One insert per booking is enough: gravaNota clears the flag and the insert below sets it, so
    // the remaining items of the document return at once.
    if (ParametroCteGravado) return;
    const std::string descricao = texto(*RxMemoryData, "ProdutoDescricao");
    // Compared in capitals on both sides, and stored in capitals, so "Frete Peso" and "FRETE PESO"
    // are the same line. A row found here is left alone, so codes corrected for the category are
    // not overwritten.
    if (!valor({"/*PRG# 1754*/ SELECT 1 FROM KALDO_MAT.PARAMETRO_IMPORT_XML_CTE",
                " WHERE SEQUENCIAL_CATEGORIA_ENTRADA = :categoria AND UPPER(MATERIAL_DESCRICAO_DE) = UPPER(:descricao)"},
               {{"categoria", SeqCategoriaEntrada}, {"descricao", Value(descricao)}})
             .isNull())
        return;
    executa({"/*PRG# 1754*/ BEGIN",
             " INSERT INTO KALDO_MAT.PARAMETRO_IMPORT_XML_CTE (ID_PARAMETRO_IMPORT_XML_CTE, SEQUENCIAL_CATEGORIA_ENTRADA, "
             "MATERIAL_DESCRICAO_DE, CODIGO_MATERIAL,",
             "   UNIDADE_MEDIDA, CST_ICMS, ALIQUOTA_ICMS, CST_IPI, ALIQUOTA_IPI, CST_PIS_COFINS, ALIQUOTA_PIS, "
             "ALIQUOTA_COFINS)",
             " VALUES (:id, :categoria, UPPER(:descricao), :material, :unidade, :cst_icms, :aliq_icms, :cst_ipi, "
             ":aliq_ipi, :cst_pis, :aliq_pis, :aliq_cofins);",
             " END;"},
            {{"id", Value(double(U_KALDO::ProximoSequencial("KALDO_MAT.SQ_PARAMETRO_IMPORT_XML_CTE")))},
             {"categoria", SeqCategoriaEntrada},
             {"descricao", Value(descricao)},
             {"material", Value(material)},
             {"unidade", Value(unidade)},
             {"cst_icms", Value(cstIcms)},
             {"aliq_icms", Value(aliqIcms)},
             {"cst_ipi", Value(cstIpi)},
             {"aliq_ipi", Value(aliqIpi)},
             {"cst_pis", Value(cstPisCofins)},
             {"aliq_pis", Value(aliqPis)},
             {"aliq_cofins", Value(aliqCofins)}});
    ParametroCteGravado = true;
}

// The steps are ordered by what they need: grid checks, cost rows and their check, titles and
// entity, then the writes, header first because the items and titles carry its sequence. The
// caller owns the commit and the rollback; this method leaves the transaction open on success.
void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::gravaNota() {
    const auto& pol = politica;
    // a warning dialog, then a silent stop; the text itself during an unattended import
    auto avisa = [](const std::string& t) {
        if (ImportacaoMultiCTeOculta) throw rtl::Exception(t);
        ui::messageDlg(t, ui::MsgType::Warning, ui::Buttons_OK);
        throw rtl::Abort();
    };
    // the entity's refusal: raised, or shown by the older forms
    auto falhaEntidade = [&](const std::string& t) {
        if (!pol.caixaEmVezDeErro) throw rtl::Exception(nNF + " - " + t);
        recusa(pol.texto(nNF, t), nullptr, "Informação");
    };
    // Cleared for each booking, so a second document imported from the same form can store its own
    // CT-e parameters.
    ParametroCteGravado = false;
    data::Dataset& grade = *RxMemoryData;
    // Settles a row still being edited before the grid is sorted and read.
    grade.checkBrowseMode();
    data::Query& cat = *q_CategoriaEntrada;
    const bool nfe = especieDocumento == "NFe";

    // Completeness of the grid and CFOP direction. The V1 form searches the whole grid field by
    // field, so an empty material is told before an empty code of an earlier row.
    if (pol.geracao == Geracao::V1) {
        struct Campo {
            const char *nome, *texto, *caixa;
        };
        // The order of this table is the order in which the clerk is told. It is walked before the
        // grid is sorted and covers grouped lines too, which the row-by-row check below skips.
        static constexpr Campo kCampos[] = {
            {"ProdutoPara", "Existe campo Para do produto que deve ser informado.", "informação"},
            {"CfopPara", "Existe campo Para do CFOP que deve ser informado.", "Informação"},
            {"IcmsPara", "Existe campo Para do ICMS que deve ser informado.", "Informação"},
            {"IpiPara", "Existe campo Para do IPI que deve ser informado.", "Informação"},
            {"CofinsPara", "Existe campo Para do Pis/Cofins que deve ser informado.", "Informação"}};
        for (const Campo& c : kCampos)
            for (grade.first(); !grade.eof(); grade.next())
                if (texto(grade, c.nome).empty()) recusa(c.texto, nullptr, c.caixa);
    }
    // Sorting by material brings its lines together, and within a material those marked "True"
    // come after those that are not. linhasGrade reads the lines in this order and AgrupaItens
    // receives them so.
    grade.setIndexFieldNames("ProdutoPara;AgruparMaterial");
    for (grade.first(); !grade.eof(); grade.next()) {
        // A grouped line is not asked for codes of its own. The same test further down keeps such
        // lines out of the category's mappings.
        if (texto(grade, "AgruparMaterial") != "True") {
            const char* caixa = pol.caixaEmVezDeErro ? "Informação" : ".:: Informação ::.";
            if (texto(grade, "ProdutoPara").empty())
                recusa(pol.texto(nNF, "Existe campo Para do produto que deve ser informado."), nullptr,
                       pol.caixaEmVezDeErro ? "informação" : caixa);
            if (texto(grade, "CfopPara").empty())
                recusa(pol.texto(nNF, "Existe campo Para do CFOP que deve ser informado."), nullptr, caixa);
            if (texto(grade, "IcmsPara").empty())
                recusa(pol.texto(nNF, "Existe campo Para do ICMS que deve ser informado."), nullptr, caixa);
            if (texto(grade, "IpiPara").empty())
                recusa(pol.texto(nNF, "Existe campo Para do IPI que deve ser informado."), nullptr, caixa);
            if (texto(grade, "CofinsPara").empty())
                recusa(pol.texto(nNF, "Existe campo Para do Pis/Cofins que deve ser informado."), nullptr, caixa);
            // Runs after the empty test on CfopPara, so the direction check has a code to work
            // with.
            if (pol.conferenciaCfop) validaCfopEntrada();
            // Counts characters: "510" is refused, "5102" passes.
            if (pol.cfopQuatroDigitos && texto(grade, "CfopPara").size() < 4)
                avisa(pol.texto(nNF, "O Campo CFOP Para " + texto(grade, "CfopPara") + " não pode ser menor que 4 dígitos."));
        }
        // Outside the grouped test, so a grouped line needs its shipment note too. It applies to
        // forms with the category links while returns are matched to shipments.
        if (pol.vinculosCategoria && texto(grade, "SequencialNotaSaida").empty() &&
            vRealizaApontamentoRetornoNotaRemessa == 1)
            recusa("Existe campo Nota Remessa que deve ser informado.");
    }
    // Taken after the checks and the sort; from here the booking works on this copy, and
    // AgrupaItens later makes the booking items from it.
    const std::vector<LinhaItem> linhas = linhasGrade();
    // Automatic cost rows, then each direct-application material's sum.
    if (!pol.rateioPorItem) geraDistribuicaoOrdemCompra(linhas);
    // The automatic rows must be there before the distribution is checked, since that check sums
    // them together with the clerk's.
    if (pol.custosAutomaticosCTe) {
        geraDistribuicaoMultiCte();
        geraDistribuicaoFrete(linhas);
    }
    if (pol.geracao != Geracao::V1) {
        // Two ways to check: exact, with ICMS-ST included, which throws by itself; or in whole
        // numbers, which returns the differing material for a warning. V1 has neither, so its
        // differences pass here.
        if (!pol.conferenciaPorInteiro) confereDistribuicao(linhas);
        else if (auto m = confereDistribuicaoPorInteiro(linhas))
            avisa("Valor da Distribuição Financeira não confere com os itens da nota. Item:" + *m);
    }

    // Titles against the document's total.
    if (!RxMTitulos->isEmpty()) {
        // The titles are summed with the advances among them. The policy compares that sum with
        // the document's total and the gross line values, so the rule can differ by form; without
        // titles nothing is compared.
        double soma = 0;
        for (RxMTitulos->first(); !RxMTitulos->eof(); RxMTitulos->next()) soma += numero(*RxMTitulos, "Valor");
        double itens = 0;
        for (const LinhaItem& l : linhas) itens += l.ProdutoValor;
        if (!pol.titulosConferem(soma, ValorXmlOuZero(doc.ValorTotal), itens))
            recusa(pol.texto(nNF, "Valor dos Títulos não confere com os itens da nota."), nullptr,
                   pol.caixaEmVezDeErro ? "Informação" : ".:: Informação ::.");
    }

    // The issuer's entity: supplier, or client for a return category, and active.
    const bool devolucao = numero(cat, "DEVOLUCAO") == 1;
    Value cliente;
    // A return category books against the client and the others against the supplier, so the
    // header gets one of the two codes and NULL for the other. The queries are ordered so that an
    // entity with several records gives the same one each time.
    if (devolucao) {
        cliente = valor({"/*PRG# 1754*/ SELECT CODIGO_CLIENTE FROM KALDO_FIN.CLIENTE WHERE ID_ENTIDADE = :entidade",
                         " ORDER BY CODIGO_CLIENTE"},
                        {{"entidade", Value(IdEntidade)}});
        if (cliente.isNull())
            falhaEntidade("Atenção! Para notas de devolução a entidade cadastrada deve ser um Cliente.");
    } else {
        Value f = valor({"/*PRG# 1754*/ SELECT CODIGO_FORNECEDOR FROM KALDO_MAT.FORNECEDOR WHERE ID_ENTIDADE = :entidade",
                         " ORDER BY CODIGO_FORNECEDOR"},
                        {{"entidade", Value(IdEntidade)}});
        // Set before the missing supplier is refused; falhaEntidade leaves by exception, so the
        // booking does not go on with code 0.
        codFornec = f.isNull() ? 0 : data::valueAsFloat(f);
        codigo_fornecedor = codFornec;
        if (f.isNull())
            falhaEntidade("Atenção! Para notas de entrada a entidade cadastrada deve ser um Fornecedor.");
    }
    // The older forms show the refusal in an error box, the others raise it just below with the
    // invoice number. No transaction of this booking is open yet, so the box needs no rollback.
    if (U_KALDO::EntidadeAtiva(std::int64_t(IdEntidade)) == 0 && pol.caixaEmVezDeErro) {
        ui::messageDlg("Atenção! Esse Fornecedor encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! ",
                       ui::MsgType::Error, ui::Buttons_OK);
        throw rtl::Abort();
    }
    if (U_KALDO::EntidadeAtiva(std::int64_t(IdEntidade)) == 0)
        throw rtl::Exception(nNF +
                             " - Atenção! Esse Fornecedor encontra-se inativado no Sistema. Verificar o Cadastro de Entidades!");

    // Header: the first write, and the booking's transaction with it.
    data::Database& db = data::Database::byName("Data_Base");
    // A transaction that is already open is joined, not nested.
    if (!db.inTransaction()) db.startTransaction();
    const double seq = double(U_KALDO::ProximoSequencial("KALDO_MAT.SQ_NOTA_ENTRADA"));
    // The later steps and entregaNota find the invoice by this member. B_GravaClick sets it back
    // to 0 when the booking fails, so that no number of a rolled-back invoice stays behind.
    SequencialNotaEntrada = seq;
    const std::string& esp = doc.Especie;
    // Kinds come as a model number or as a word: "55" and "NFe" give "NFe", "57" and "CTe" give
    // "CTe", and any other, such as "06", is stored as "NF".
    const std::string especie = esp == "55" || esp == "NFe" ? "NFe" : esp == "57" || esp == "CTe" ? "CTe" : "NF";
    Value modelo = valor({"/*PRG# 1754*/ SELECT ID_MODELO_DOCUMENTO_EFD FROM KALDO_FIS.MODELO_DOCUMENTO_EFD",
                          " WHERE CODIGO_MODELO = :codigo"},
                         {{"codigo", Value(esp)}});
    // energy, gas and water bills carry the company's connection type and voltage group
    Value tipoLigacao, grupoTensao;
    // Both values stay NULL for other kinds, for a kind not in the model table and for a company
    // without a parameter row.
    if (!modelo.isNull() && (esp == "06" || esp == "28" || esp == "29")) {
        auto p = abre({"/*PRG# 1754*/ SELECT CODIGO_TIPO_LIGACAO, CODIGO_GRUPO_TENSAO FROM KALDO_MAT.PARAMETRO_MATERIAIS",
                       " WHERE CODIGO_EMPRESA = :empresa"},
                      {{"empresa", Value(CodigoEmpresa)}});
        if (!p->isEmpty()) {
            tipoLigacao = p->fieldByName("CODIGO_TIPO_LIGACAO").value();
            grupoTensao = p->fieldByName("CODIGO_GRUPO_TENSAO").value();
        }
    }
    // No municipality code gives NULL, as does one the city table does not have, so an unknown
    // place does not stop the booking.
    auto cidade = [](const std::string& ibge) -> Value {
        if (ibge.empty()) return Value();
        return valor({"/*PRG# 1754*/ SELECT ID_CIDADE FROM KALDO_FIN.CIDADE WHERE CODIGO_MUNICIPIO_IBGE = :ibge"},
                     {{"ibge", Value(codigo(ibge))}});
    };
    // the older forms: services by the document's kind, not by the category
    const bool servico = pol.vinculosCategoria ? vCategoriaServico == 1 : !nfe;
    const double totalProdutos = ValorXmlOuZero(doc.TotalProdutos);
    // The key can arrive with the letters "NFe" in front; they are removed so that the stored key
    // compares equal to a bare one in later lookups.
    const std::string chave = Substitui(doc.ChaveAcessoNFe, "NFe", "");
    // Covers the header insert alone, so that a duplicate key there can be told from a failure of
    // any later statement.
    try {
        // The literals match the columns by position, so a column added in the middle must get its
        // value at the same place. The invoice starts in state 'A', not the 'F' a referenced
        // purchase invoice needs. Its value goes to one side: a service puts it in VALOR_SERVICO
        // and leaves TOTAL_PRODUTOS 0, goods the reverse. DATA_ENTRADA keeps the hour, DATA_LIVRO
        // just the day.
        executa({"/*PRG# 1754*/ BEGIN",
                 " INSERT INTO KALDO_MAT.NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, CODIGO_FORNECEDOR, CODIGO_CLIENTE, "
                 "CODIGO_EMPRESA, NOTA_ENTRADA, SERIE, ESPECIE,",
                 "   ID_MODELO_DOCUMENTO_EFD, DATA_EMISSAO, DATA_ENTRADA, DATA_LIVRO, SENHA, SEQUENCIAL_CATEGORIA_ENTRADA, "
                 "USUARIO, TIPO_FRETE, UF,",
                 "   DESPESAS_ACESSORIAS, VALOR_TOTAL, DESCONTOS, VALOR_IPI, FRETE, PESO_BRUTO, PESO_LIQUIDO, "
                 "SUBSTITUICAO_ICMS, TOTAL_PRODUTOS, VALOR_SERVICO,",
                 "   ESPECIE_VOLUMES, PLACA_VEICULO, UF_PLACA, CHAVE_ACESSO_NFE, ORIGEM_FRETE, DESTINO_FRETE, "
                 "ID_MODALIDADE_TRANSPORTE, CONFERIDA, SITUACAO, ORIGEM,",
                 "   IMPORTADA, CODIGO_INDICE, BASE_ICMS, ALIQUOTA_ICMS, VALOR_ICMS, VALOR_IMPOSTO_IMPORTACAO, DATA_CRIACAO, "
                 "ID_CONTRATO, VENCIMENTO_PARCELA,",
                 "   CODIGO_TIPO_LIGACAO, CODIGO_GRUPO_TENSAO, ISENTOS_ICMS, OUTRAS_ICMS, BASE_IPI, ALIQUOTA_IPI, "
                 "ISENTOS_IPI, OUTRAS_IPI, VALOR_TRANSFERIDO,",
                 "   COMPLEMENTO, IMPRESSAO_BASE_ICMS, NECESSITA_AJUSTE_MANUAL, ACERTO_PESSOA_JURIDICA)",
                 " VALUES (:seq, :fornecedor, :cliente, :empresa, :nota, :serie, :especie, :modelo, :emissao, :entrada, "
                 ":livro, :senha, :categoria, :usuario, :tipo_frete, :uf,",
                 "   :despesas, :total, :descontos, :ipi, :frete, :peso_bruto, :peso_liquido, :st, :produtos, :servico,",
                 "   :volumes, :placa, :uf_placa, :chave, :origem, :destino, :modalidade, 'N', 'A', 'M', 1, 1, 0, 0, 0, 0, "
                 "SYSDATE, :contrato, :vencimento_parcela, :tipo_ligacao, :grupo_tensao, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);",
                 " END;"},
                {{"seq", Value(seq)},
                 {"fornecedor", devolucao ? Value() : Value(codFornec)},
                 {"cliente", devolucao ? cliente : Value()},
                 {"empresa", Value(CodigoEmpresa)},
                 {"nota", Value(codigo(doc.NumeroNota))},
                 {"serie", Value(doc.Serie)},
                 {"especie", Value(especie)},
                 {"modelo", modelo},
                 {"emissao", Value(edt_DataEmi->date()->dateOnly())},
                 {"entrada", Value(*edt_Data->date())},
                 {"livro", Value(edt_Data->date()->dateOnly())},
                 {"senha", Value(double(U_KALDO::ProximoSequencial("KALDO_MAT.SQ_SENHA_NOTA")))},
                 {"categoria", SeqCategoriaEntrada},
                 {"usuario", Value(U_KALDO::UsuarioAtual())},
                 {"tipo_frete", Value(std::string(!nfe || doc.modFrete == "0" ? "C" : "F"))},
                 {"uf", Value(UF)},
                 {"despesas", Value(ValorXmlOuZero(doc.DespesasAcessorias))},
                 {"total", Value(ValorXmlOuZero(doc.ValorTotal))},
                 {"descontos", Value(ValorXmlOuZero(doc.Descontos))},
                 {"ipi", Value(ValorXmlOuZero(doc.ValorIPINota))},
                 {"frete", Value(ValorXmlOuZero(doc.ValorFrete))},
                 {"peso_bruto", Value(ValorXmlOuZero(doc.PesoBruto))},
                 {"peso_liquido", Value(ValorXmlOuZero(doc.PesoLiquido))},
                 {"st", Value(ValorXmlOuZero(doc.SubstituicaoICMS))},
                 {"produtos", Value(servico ? 0.0 : totalProdutos)},
                 {"servico", Value(servico ? ValorXml(nfe ? doc.TotalProdutos : doc.valorServico) : 0.0)},
                 {"volumes", Value(doc.EspVol)},
                 {"placa", Value(doc.PlacaTransporte)},
                 {"uf_placa", Value(doc.UFTransportadora)},
                 {"chave", Value(chave)},
                 {"origem", cidade(doc.cMunicipioOrigem)},
                 {"destino", cidade(doc.cMunicipioDestino)},
                 {"modalidade", pol.vinculosCategoria && vIdModalidadeTransporte >= 1 ? Value(vIdModalidadeTransporte) : Value()},
                 {"contrato", contrato_despesa == 1 ? Value(double(std::int64_t(codigo(edtContrato->text())))) : Value()},
                 {"vencimento_parcela", contrato_despesa == 1 && edtDataVencimento->date()
                                            ? Value(edtDataVencimento->date()->dateOnly())
                                            : Value()},
                 {"tipo_ligacao", tipoLigacao},
                 {"grupo_tensao", grupoTensao}});
    } catch (const data::DatabaseError& e) {
        // the document's key in an invoice another workstation booked since the form was opened:
        // the unique key refused it (after that booking's commit), and nothing of this one stays
        if (e.code() != "ORA-00001") throw;
        // Undone before the lookup and the box, so nothing stays locked while the clerk reads.
        db.rollbackActive();
        SequencialNotaEntrada = 0;
        auto cadastrada = purchases::ChaveJaCadastrada(Value(CodigoEmpresa), chave);
        // No invoice with this key means that another unique key refused the insert; the
        // database's own error is then passed on.
        if (!cadastrada) throw;
        if (ImportacaoMultiCTeOculta) throw rtl::Exception(*cadastrada);
        ui::messageDlg(*cadastrada, ui::MsgType::Error, ui::Buttons_OK);
        throw rtl::Abort();
    }
    // These steps follow the header because the invoice's sequence, which two of them receive,
    // exists from there on.
    verificaOrdemCompraDireta();
    gravaOrdensCompraAnimais(seq);
    gravaBoletinsOcorrencia(seq);

    // Supplier-material links: the supplier's code kept as it comes, the text the next import
    // compares the document's codes with (its digits alone would never match a code with letters).
    for (const LinhaItem& l : linhas) {
        // A code with no digit at all, such as "ABC", makes no link, while "A-12" does and is
        // stored whole.
        if (rtl::digitsOnly(l.ProdutoDe).empty()) continue;
        auto link = abre({"/*PRG# 1754*/ SELECT SEQUENCIAL_MATERIAL_FORNECEDOR, CODIGO_MATERIAL_FORNECEDOR",
                          "  FROM KALDO_MAT.MATERIAL_FORNECEDOR",
                          " WHERE CODIGO_FORNECEDOR = :fornecedor AND CODIGO_MATERIAL = KALDO.SO_NUMERO(:material)",
                          " ORDER BY SEQUENCIAL_MATERIAL_FORNECEDOR"},
                         {{"fornecedor", Value(codFornec)}, {"material", Value(l.ProdutoPara)}});
        // With several links for the same supplier and material, the one with the lowest sequence
        // is the one adjusted. The update is skipped when another of them already holds this code,
        // so no duplicate arises.
        if (!link->isEmpty()) {
            if (texto(*link, "CODIGO_MATERIAL_FORNECEDOR") != l.ProdutoDe)
                executa({"/*PRG# 1754*/ UPDATE KALDO_MAT.MATERIAL_FORNECEDOR SET CODIGO_MATERIAL_FORNECEDOR = :codigo",
                         " WHERE SEQUENCIAL_MATERIAL_FORNECEDOR = :sequencial",
                         "   AND NOT EXISTS (SELECT 1 FROM KALDO_MAT.MATERIAL_FORNECEDOR X",
                         "                    WHERE X.CODIGO_FORNECEDOR = :fornecedor AND X.CODIGO_MATERIAL = "
                         "KALDO.SO_NUMERO(:material)",
                         "                      AND X.CODIGO_MATERIAL_FORNECEDOR = :codigo)"},
                        {{"codigo", Value(l.ProdutoDe)},
                         {"sequencial", link->fieldByName("SEQUENCIAL_MATERIAL_FORNECEDOR").value()},
                         {"fornecedor", Value(codFornec)},
                         {"material", Value(l.ProdutoPara)}});
        } else {
            // The row is built from the material's own record, which supplies the unit; a material
            // code that is not there inserts nothing.
            executa({"/*PRG# 1754*/ INSERT INTO KALDO_MAT.MATERIAL_FORNECEDOR (SEQUENCIAL_MATERIAL_FORNECEDOR, "
                     "CODIGO_FORNECEDOR, CODIGO_MATERIAL, DESCRICAO,",
                     "   CODIGO_UNIDADE_MEDIDA, CODIGO_MATERIAL_FORNECEDOR)",
                     " SELECT KALDO_MAT.SQ_MATERIAL_FORNECEDOR.NEXTVAL, :fornecedor, M.CODIGO_MATERIAL, :descricao, "
                     "M.CODIGO_UNIDADE_MEDIDA, :codigo",
                     "   FROM KALDO_MAT.MATERIAL M WHERE M.CODIGO_MATERIAL = :material"},
                    {{"fornecedor", Value(codFornec)},
                     {"descricao", Value(l.DescricaoProdutoPara)},
                     {"codigo", Value(l.ProdutoDe)},
                     {"material", Value(codigo(l.ProdutoPara))}});
        }
    }

    // Booking items.
    const bool aceitaSemQuantidade =
        (devolucao && !pol.quantidadeEmDevolucao) || numero(cat, "NOTA_COMPLEMENTO") == 1;
    // linhas keeps the document's lines for conversions and mappings; itens holds what is booked
    // after grouping, and may be shorter.
    std::vector<LinhaItem> itens;
    try {
        itens = AgrupaItens(linhas, nfe, aceitaSemQuantidade, vImpostoEntradaAutomatico, pol.geracao == Geracao::V1);
    } catch (const rtl::Exception& e) {
        // the older forms show the quantity refusal in a box
        if (pol.caixaEmVezDeErro && !dynamic_cast<const rtl::Abort*>(&e)) recusa(pol.texto(nNF, e.what()), nullptr, "Informação");
        // Also the way out for an Abort, whose box has been shown already.
        throw;
    }

    // Unit conversions learnt from the document, and the category's mappings written back.
    // A new mapping row takes its id from the table's sequence.
    auto gravaMapeamento = [&](const char* tabela, const char* id, const char* sequencia, const char* de,
                               const char* para, const std::string& chave, const std::string& valorPara) {
        // Table and column names cannot be bound as parameters, so they are joined into the text.
        // They must stay literals of this method, as in the calls below; the codes from the
        // document go in as parameters.
        const std::string t = std::string("KALDO_MAT.") + tabela;
        Value existe = valor({"/*PRG# 1754*/ SELECT 1 FROM " + t + " WHERE SEQUENCIAL_CATEGORIA_ENTRADA = :categoria AND " +
                                  de + " = :de"},
                             {{"categoria", SeqCategoriaEntrada}, {"de", Value(chave)}});
        // An existing mapping takes the new target, so when two lines of a document map the same
        // code differently, the later one in the sorted order stays.
        if (!existe.isNull())
            executa({"/*PRG# 1754*/ UPDATE " + t + " SET " + para + " = :para WHERE SEQUENCIAL_CATEGORIA_ENTRADA = "
                     ":categoria AND " + de + " = :de"},
                    {{"para", Value(valorPara)}, {"categoria", SeqCategoriaEntrada}, {"de", Value(chave)}});
        else
            executa({"/*PRG# 1754*/ INSERT INTO " + t + " (" + id + ", SEQUENCIAL_CATEGORIA_ENTRADA, " + de + ", " + para +
                     ") VALUES (KALDO_MAT." + sequencia + ".NEXTVAL, :categoria, :de, :para)"},
                    {{"para", Value(valorPara)}, {"categoria", SeqCategoriaEntrada}, {"de", Value(chave)}});
    };
    for (const LinhaItem& l : linhas) {
        // The same form of the unit is used to search and to store; mixing the two would add a
        // second row for a unit that differs just in capitals.
        const std::string unidade = pol.maiusculasUnidade ? rtl::upper(l.UnidadeMedida) : l.UnidadeMedida;
        if (!unidade.empty()) {
            Value c = valor({"/*PRG# 1754*/ SELECT 1 FROM KALDO_MAT.CONVERSAO_UNIDADE",
                             " WHERE CODIGO_MATERIAL = :material AND UNIDADE_MEDIDA_CONVERSAO = :unidade"},
                            {{"material", Value(codigo(l.ProdutoPara))}, {"unidade", Value(unidade)}});
            // A new unit is added as not default. For a known one the factor is replaced unless it
            // is the material's default unit, whose factor an import must not change.
            if (c.isNull())
                executa({"/*PRG# 1754*/ INSERT INTO KALDO_MAT.CONVERSAO_UNIDADE (CODIGO_MATERIAL, "
                         "UNIDADE_MEDIDA_CONVERSAO, FATOR_CONVERSAO, UNIDADE_DEFAULT)",
                         " VALUES (:material, :unidade, :fator, 0)"},
                        {{"material", Value(codigo(l.ProdutoPara))}, {"unidade", Value(unidade)},
                         {"fator", Value(l.FatorConversao)}});
            else
                executa({"/*PRG# 1754*/ UPDATE KALDO_MAT.CONVERSAO_UNIDADE SET FATOR_CONVERSAO = :fator",
                         " WHERE CODIGO_MATERIAL = :material AND UNIDADE_MEDIDA_CONVERSAO = :unidade",
                         "   AND NOT EXISTS (SELECT 1 FROM KALDO_MAT.CONVERSAO_UNIDADE D WHERE D.CODIGO_MATERIAL = "
                         ":material",
                         "                    AND D.UNIDADE_MEDIDA_CONVERSAO = :unidade AND D.UNIDADE_DEFAULT = 1)"},
                        {{"material", Value(codigo(l.ProdutoPara))}, {"unidade", Value(unidade)},
                         {"fator", Value(l.FatorConversao)}});
        }
        // Placed after the conversion, so a grouped line still teaches its unit but adds no
        // mapping of tax codes.
        if (l.AgruparMaterial) continue;
        gravaMapeamento("DEPARA_NATUREZA_OPERACAO", "ID_DEPARA_NATUREZA_OPERACAO", "SQ_DEPARA_NATUREZA_OPERACAO",
                        "CODIGO_NATUREZA_OPERACAO_DE", "CODIGO_NATUREZA_OPERACAO_PARA", l.CfopDe, l.CfopPara);
        // A line without an ICMS code is filed under "000", so that the mapping has a key to be
        // found by.
        gravaMapeamento("DEPARA_SITUACAO_TRIBUTARIA", "ID_DEPARA_ST", "SQ_DEPARA_SITUACAO_TRIBUTARIA", "CODIGO_ST_DE",
                        "CODIGO_ST_PARA", l.IcmsDe.empty() ? "000" : l.IcmsDe, l.IcmsPara);
        // Both codes go through Zeros3, the form in which the item loop below looks up the IPI
        // code; an empty source code is filed under "049".
        gravaMapeamento("DEPARA_SITUACAO_TRIBUTARIA_IPI", "ID_DEPARA_ST_IPI", "SQ_DEPARA_ST_IPI", "CODIGO_SITUACAO_IPI_DE",
                        "CODIGO_SITUACAO_IPI_PARA", l.IpiDe.empty() ? "049" : Zeros3(l.IpiDe), Zeros3(l.IpiPara));
        if (!l.CofinsDe.empty())
            gravaMapeamento("DEPARA_ST_PIS_COFINS", "ID_DEPARA_ST_PIS_COFINS", "SQ_DEPARA_ST_PIS_COFINS",
                            "CODIGO_ST_PIS_COFINS_DE", "CODIGO_ST_PIS_COFINS_PARA", l.CofinsDe, l.CofinsPara);
    }

    // Item rows with their taxes.
    const double totalNota = ValorXmlOuZero(doc.ValorTotal);
    // Taken by reference because empty tax bases are filled in and some values recomputed on the
    // item itself before it is inserted.
    for (LinhaItem& it : itens) {
        const double material = codigo(it.ProdutoPara);
        // The material must have a stock row in this warehouse; otherwise the booking stops here
        // and names both codes.
        if (valor({"/*PRG# 1754*/ SELECT 1 FROM KALDO_MAT.ESTOQUE WHERE CODIGO_ALMOXARIFADO = :almox AND CODIGO_MATERIAL "
                   "= :material"},
                  {{"almox", Value(it.CodigoAlmoxarifado)}, {"material", Value(material)}})
                .isNull()) {
            const std::string t = "ATENÇÃO: O almoxarifado " + rtl::floatToStr(it.CodigoAlmoxarifado) +
                                  " não está permitido para o material/produto " + rtl::floatToStr(material) +
                                  "!\r\nVerifique no Cadastro de Materiais, aba Estoque, os almoxarifados permitidos.";
            // the older forms show it also unattended
            if (ImportacaoMultiCTeOculta && pol.geracao == Geracao::V3) throw rtl::Exception(t);
            // Items before this one are already inserted, so they are undone before the box waits.
            desfazGravacao();
            ui::messageDlg(t, ui::MsgType::Information, ui::Buttons_OK);
            throw rtl::Abort();
        }
        const std::string unidadeMaterial = pol.maiusculasUnidade ? rtl::upper(it.UnidadeMaterial) : it.UnidadeMaterial;
        // Checked in the form that is stored below, so a unit known in capitals alone passes where
        // the policy raises the case.
        if (valor({"/*PRG# 1754*/ SELECT 1 FROM KALDO_MAT.UNIDADE_MEDIDA WHERE CODIGO_UNIDADE_MEDIDA = :unidade"},
                  {{"unidade", Value(unidadeMaterial)}})
                .isNull()) {
            const std::string t = "Unidade de Medida informada não existe! Por Favor verifique!";
            if (!pol.caixaEmVezDeErro) throw rtl::Exception(t);
            recusa(pol.texto(nNF, t), nullptr, "Nota Entrada");
        }
        // Set for the forms that keep the taxes as AgrupaItens left them: the recomputing from
        // base and rate is skipped and empty bases are filled by another rule.
        const bool agrupados = pol.impostosComoAgrupados;
        // Stands in for a tax base the document left at 0: the item's value less its discount,
        // plus expenses and freight.
        const double baseR = R(it.ProdutoValor) - R(it.DescontoItem) + R(it.DespesasAcessorias) + R(it.ValorFrete);
        // IPI
        Value tipoIpi = valor({"/*PRG# 1754*/ SELECT CODIGO_TIPO_TRIBUTACAO FROM KALDO_FIS.SITUACAO_TRIBUTARIA_IPI",
                               " WHERE CODIGO_SITUACAO_IPI = :codigo"},
                              {{"codigo", Value(Zeros3(it.IpiPara))}});
        int creditaIpi = 0;
        double aliqIpiNfe = 0, baseIpi = 0;
        // A code the table does not have counts as credited, like type 1. Otherwise the rate and
        // base for the invoice stay 0.
        if (tipoIpi.isNull() || data::valueAsInteger(tipoIpi) == 1) {
            creditaIpi = 1;
            aliqIpiNfe = it.AliquotaIPI;
            // A document that is not an NF-e takes its whole total as the base; an NF-e keeps the
            // item's own base, replaced just when it is 0.
            if (!nfe && !agrupados) baseIpi = totalNota;
            else {
                if (it.BaseCalculoIPI == 0) it.BaseCalculoIPI = baseR;
                baseIpi = it.BaseCalculoIPI;
            }
            geraCustoMedio = true;
        }
        // the item keeps the supplier's IPI value; the invoice's is recomputed from base and rate
        // (the older form: a credited IPI stays out of the item's value)
        const double valorIpi = agrupados && creditaIpi == 1 ? 0 : it.ValorIPI;
        // Must follow the line above, which saves the supplier's value first. With a supplier's
        // IPI of 9.99, a base of 200 and a rate of 5, VALOR_IPI gets 9.99 and VALOR_IPI_NFE gets
        // 10.
        if (aliqIpiNfe > 0 && !agrupados) it.ValorIPI = baseIpi * aliqIpiNfe / 100;
        // ICMS
        auto st = abre({"/*PRG# 1754*/ SELECT CODIGO_TIPO_TRIBUTACAO, SUBSTITUICAO_TRIBUTARIA FROM "
                        "KALDO_FIS.SITUACAO_TRIBUTARIA",
                        " WHERE CODIGO_SITUACAO_TRIBUTARIA = :codigo"},
                       {{"codigo", Value(Zeros3(it.IcmsPara))}});
        int creditaIcms = 0, creditaSt = 0;
        double icms = 0, valorIcmsNfe = 0;
        // Unknown codes are credited here as with IPI. When not credited, rate and value are
        // stored as 0, though the base is still filled below.
        if (st->isEmpty() || numero(*st, "CODIGO_TIPO_TRIBUTACAO") == 1) {
            icms = it.AliquotaIcms;
            valorIcmsNfe = it.ValorIcms;
            creditaIcms = 1;
            geraCustoMedio = true;
        }
        // Unlike the test above, this one needs the code to be found: an unknown code gives no ST
        // credit.
        if (!st->isEmpty() && numero(*st, "SUBSTITUICAO_TRIBUTARIA") == 1) {
            creditaSt = 1;
            geraCustoMedio = true;
        }
        double baseIcms = totalNota;
        // A base of 0 is replaced by the fallback. For a document that is not an NF-e the total
        // stays the base, except in the forms that keep the grouped taxes.
        if (nfe || agrupados) {
            if (it.BaseCalculoIcms == 0) it.BaseCalculoIcms = baseR;
            baseIcms = it.BaseCalculoIcms;
        }
        // PIS/COFINS
        auto pc = abre({"/*PRG# 1754*/ SELECT CODIGO_TIPO_TRIBUTACAO, TRIBUTADO_ALIQUOTA_ZERO FROM "
                        "KALDO_FIS.SITUACAO_TRIBUTARIA_PIS_COFINS",
                        " WHERE CODIGO_SITUACAO_PIS_COFINS = :codigo"},
                       {{"codigo", Value(it.CofinsPara)}});
        double aliqPis = 0, aliqCofins = 0, valorPis = 0, valorCofins = 0;
        int creditaPisCofins = 0;
        // A code taxed at a zero rate is left out even though its type is 1. One flag serves both
        // taxes, as they share one tax code.
        if (pc->isEmpty() || (numero(*pc, "CODIGO_TIPO_TRIBUTACAO") == 1 && numero(*pc, "TRIBUTADO_ALIQUOTA_ZERO") != 1)) {
            aliqPis = it.AliquotaPis;
            aliqCofins = it.AliquotaCofins;
            valorPis = it.ValorPIS;
            valorCofins = it.ValorCofins;
            creditaPisCofins = 1;
            geraCustoMedio = true;
        }
        if (agrupados) {
            // Here a PIS base of 0 replaces the COFINS base as well; in the branch below each base
            // is tested for itself.
            if (it.BaseCalculoPIS == 0) it.BaseCalculoPIS = it.BaseCalculoCofins = baseR;
        } else if (nfe) {
            if (it.BaseCalculoPIS == 0) it.BaseCalculoPIS = baseR;
            if (it.BaseCalculoCofins == 0) it.BaseCalculoCofins = baseR;
        }
        // Recomputed so that value, base and rate agree on the stored row: a base of 1000 at 1.65
        // gives 16.50 whatever the document said. The assignment changes both the local value and
        // the item.
        if (aliqPis > 0 && !agrupados) valorPis = it.ValorPIS = it.BaseCalculoPIS * aliqPis / 100;
        if (aliqCofins > 0 && !agrupados) valorCofins = it.ValorCofins = it.BaseCalculoCofins * aliqCofins / 100;
        // the older form: a base still 0 is the value less the discount
        double baseSt = it.BaseCalculoIcmsST;
        // Five bases share one rule, so pointers are walked: those still 0 take, for a value of
        // 100 with a discount of 10, the amount 90. An IPI base left at 0 because the tax is not
        // credited is filled too.
        if (agrupados)
            for (double* b : {&it.BaseCalculoPIS, &it.BaseCalculoCofins, &baseIcms, &baseSt, &baseIpi})
                if (*b == 0) *b = it.ProdutoValor - it.DescontoItem;

        // Without a positive converted quantity the item is booked with 0, unless the policy takes
        // the figure as it is.
        double quantidade = it.QuantidadeConvertida > 0 ? it.QuantidadeConvertida : 0;
        if (pol.quantidadeComoConvertida) quantidade = it.QuantidadeConvertida;
        double quantidadeUnd = quantidade;
        // The unit quantity normally repeats the booked one. Under this policy it is the
        // document's quantity times the purchase factor: 10 boxes at a factor of 12 give 120.
        if (pol.quantidadeAuxiliar) {
            // the unit quantity by the purchase factor unless the category informs it (an NF-e's only)
            quantidadeUnd = nfe && numero(cat, "INFORMAR_QTDE_AUX_MOV_ESTOQUE") != 0
                                ? it.QuantidadeConvertida
                                : it.ProdutoQtde * data::valueAsFloat(valor(
                                                       {"/*PRG# 1754*/ SELECT KALDO_MAT.F_FATOR_CONVERSAO_COMPRA(:material, "
                                                        ":unidade) FATOR_CONVERSAO FROM DUAL"},
                                                       {{"material", Value(material)}, {"unidade", Value(it.UnidadeMaterial)}}));
        }
        // The goods value without expenses, freight or tax. A value of 100 with a discount of 10
        // gives 90, and the total is then 90, or 99 when the policy adds an IPI of 9.
        const double mercadoria = it.ProdutoValor - it.DescontoItem;
        const bool v3 = pol.geracao == Geracao::V3;
        // Several parameters feed more than one column, as :cst_pis does for PIS and COFINS, so
        // changing one changes both. The unit value is the gross value over the booked quantity,
        // 120 over 24 giving 5; with quantity 0 the whole value is used, which avoids the
        // division. The credit type and base are the lowest codes tied to the CFOP, or NULL
        // without one.
        executa(
            {"/*PRG# 1754*/ INSERT INTO KALDO_MAT.ITEM_ENTRADA (SEQUENCIAL_ITEM_ENTRADA, SEQUENCIAL_NOTA_ENTRADA, "
             "CODIGO_MATERIAL, CODIGO_ALMOXARIFADO,",
             "   CODIGO_UNIDADE_MEDIDA, UNIDADE_ENTRADA, APLICACAO_DIRETA, QUANTIDADE, QUANTIDADE_UND, "
             "QUANTIDADE_CONVERSAO, VALOR_UNITARIO,",
             "   VALOR_UNITARIO_ITEM, VALOR_MERCADORIA, VALOR_TOTAL, VALOR_DESCONTO_ITEM, DESPESAS_ACESSORIAS, "
             "VALOR_FRETE, CODIGO_NATUREZA_OPERACAO,",
             "   CODIGO_SITUACAO_TRIBUTARIA, SITUACAO_TRIBUTARIA_IPI, SITUACAO_TRIBUTARIA_PIS, "
             "SITUACAO_TRIBUTARIA_COFINS, REDUCAO_ICMS,",
             "   ALIQUOTA_REDUCAO_ICMS_ST, IPI, VALOR_IPI, CREDITA_IPI, ALIQUOTA_IPI_NFE, BASE_CALCULO_IPI, "
             "VALOR_IPI_NFE, ICMS, ALIQUOTA_ICMS_NFE,",
             "   VALOR_ICMS_NFE, CREDITA_ICMS, BASE_CALCULO_ICMS, CREDITA_ICMS_ST, BASE_CALCULO_ICMS_ST, "
             "ALIQUOTA_ICMS_ST, VALOR_ICMS_ST, ALIQUOTA_PIS,",
             "   ALIQUOTA_COFINS, ALIQUOTA_PERCENTUAL_PIS, ALIQUOTA_PERCENTUAL_COFINS, VALOR_PIS_NFE, "
             "VALOR_COFINS_NFE, CREDITA_PIS, CREDITA_COFINS,",
             "   BASE_CALCULO_PIS, BASE_CALCULO_COFINS, BASE_CALCULO_ICMS_ST_RETIDO, ALIQUOTA_ICMS_ST_RETIDO, "
             "ALIQUOTA_RED_ICMS_ST_RETIDO,",
             "   VALOR_ICMS_ST_RETIDO, FORMATO_ICMS_ST_RETIDO, QUANTIDADE_CAIXA, SEQUENCIAL_NOTA_SAIDA, "
             "LIBERADO_VALOR_ICMS_NFE, LIBERADO_VALOR_IPI_NFE,",
             "   IMPOSTO_AUTOMATICO, DESCONTO_NOTA, ID_PARAMETRO_IMP_ENT_ICMS, ID_PARAMETRO_IMP_ENT_IPI, "
             "ID_PARAMETRO_IMP_ENT_PISCOFINS,",
             "   LIBERADO_VALOR_ISS, CODIGO_TIPO_CREDITO, CODIGO_BASE_CREDITO, DESTACA_IPI_BASE_CALCULO_ICMS, "
             "PERCENTUAL_DESCONTO, PERCENTUAL_ACRESCIMO,",
             "   VALOR_DESCONTO, VALOR_ACRESCIMO, PERCENTUAL_DESCONTO_ITEM, ACRESCIMO_NOTA, "
             "CREDITO_PRESUMIDO_PIS_COFINS, BASE_CALCULO_ISS, ALIQUOTA_ISS,",
             "   VALOR_ISS, TRIBUTACAO_ALTERADA_MANUAL, NUMERO_PARCELA_CIAP_BEM, VALOR_ORIGINAL_CIAP_BEM, "
             "DESPESAS_ADUANEIRAS, BASE_CALCULO_IMPORTACAO,",
             "   VALOR_IMPOSTO_IMPORTACAO, IOF, LIBERADO_VALOR_PIS_NFE, LIBERADO_VALOR_COFINS_NFE, "
             "SITUACAO_TRIBUTARIA_ICMS)",
             " VALUES (KALDO_MAT.SQ_ITEM_ENTRADA.NEXTVAL, :nota, :material, :almox, :unidade, :unidade_entrada, "
             ":aplicacao, :qtde, :qtde_und, :qtde_conversao,",
             "   :unitario, :unitario_item, :mercadoria, :total, :desconto, :despesas, :frete, :cfop, :cst_icms, "
             ":cst_ipi, :cst_pis, :cst_pis, :reducao,",
             "   :reducao, :aliq_ipi, :valor_ipi, :credita_ipi, :aliq_ipi_nfe, :base_ipi, :valor_ipi_nfe, :icms, :icms, "
             ":valor_icms, :credita_icms, :base_icms,",
             "   :credita_st, :base_st, :aliq_st, :valor_st, :aliq_pis, :aliq_cofins, :aliq_pis, :aliq_cofins, "
             ":valor_pis, :valor_cofins, :credita_pc, :credita_pc,",
             "   :base_pis, :base_cofins, :base_st_ret, :aliq_st_ret, :aliq_red_st_ret, :valor_st_ret, :formato, "
             ":caixa, :nota_saida, :liberado, :liberado, :imposto_automatico, 0, :regra_icms, :regra_ipi, :regra_pis,",
             "   :liberado,",
             "   (SELECT MIN(TC.CODIGO_TIPO_CREDITO) FROM KALDO_FIS.TIPO_CREDITO_CFOP TC",
             "     WHERE TC.CODIGO_NATUREZA_OPERACAO = :cfop),",
             "   (SELECT MIN(BC.CODIGO_BASE_CREDITO) FROM KALDO_FIS.BASE_CREDITO_CFOP BC",
             "     WHERE BC.CODIGO_NATUREZA_OPERACAO = :cfop),",
             pol.ipiNaBaseDoMaterial ? "   (SELECT M.DESTACA_IPI_BASE_CALCULO_ICMS FROM KALDO_MAT.MATERIAL M WHERE "
                                       "M.CODIGO_MATERIAL = :material),"
                                     : "   0,",
             "   0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, :liberado_pc, :liberado_pc, :situacao_icms)"},
            {{"nota", Value(seq)},
             {"material", Value(material)},
             {"almox", Value(it.CodigoAlmoxarifado)},
             {"unidade", Value(unidadeMaterial)},
             // the V1 form: the entry unit is the material's unit the item was counted in
             {"unidade_entrada", Value(pol.geracao == Geracao::V1 ? unidadeMaterial : it.UnidadeEstoque)},
             {"situacao_icms", pol.geracao == Geracao::V1 ? Value(it.IcmsPara) : Value()},
             {"aplicacao", Value(it.AplicacaoDireta)},
             {"qtde", Value(quantidade)},
             {"qtde_und", Value(quantidadeUnd)},
             {"qtde_conversao", Value(pol.quantidadeComoConvertida || it.QuantidadeConvertida > 0 ? it.ProdutoQtde : 0.0)},
             {"unitario", Value(quantidade > 0 ? it.ProdutoValor / quantidade : it.ProdutoValor)},
             {"unitario_item", Value(it.ProdutoUnitario)},
             {"mercadoria", Value(mercadoria)},
             {"total", Value(pol.totalComIpi && valorIpi > 0 ? mercadoria + valorIpi : mercadoria)},
             {"desconto", Value(it.DescontoItem)},
             {"despesas", Value(it.DespesasAcessorias)},
             {"frete", Value(it.ValorFrete)},
             {"cfop", Value(codigo(it.CfopPara))},
             {"cst_icms", Value(it.IcmsPara)},
             {"cst_ipi", Value(it.IpiPara)},
             {"cst_pis", Value(it.CofinsPara)},
             {"reducao", Value(it.ReducaoIcms)},
             {"aliq_ipi", Value(it.AliquotaIPI)},
             {"valor_ipi", Value(valorIpi)},
             {"valor_ipi_nfe", Value(it.ValorIPI)},
             {"credita_ipi", Value(creditaIpi)},
             {"aliq_ipi_nfe", Value(aliqIpiNfe)},
             {"base_ipi", Value(baseIpi)},
             {"icms", Value(icms)},
             {"valor_icms", Value(valorIcmsNfe)},
             {"credita_icms", Value(creditaIcms)},
             {"base_icms", Value(baseIcms)},
             {"credita_st", Value(creditaSt)},
             {"base_st", Value(baseSt)},
             {"aliq_st", Value(it.AliquotaIcmsST)},
             {"valor_st", Value(it.ValorIcmsST)},
             {"aliq_pis", Value(aliqPis)},
             {"aliq_cofins", Value(aliqCofins)},
             {"valor_pis", Value(valorPis)},
             {"valor_cofins", Value(valorCofins)},
             {"credita_pc", Value(creditaPisCofins)},
             {"base_pis", Value(it.BaseCalculoPIS)},
             {"base_cofins", Value(it.BaseCalculoCofins)},
             // the older forms' statement has no withheld ST, box quantity or shipment note
             {"base_st_ret", v3 ? Value(it.BASE_CALCULO_ICMS_ST_RETIDO) : Value()},
             {"aliq_st_ret", v3 ? Value(it.ALIQUOTA_ICMS_ST_RETIDO) : Value()},
             {"aliq_red_st_ret", v3 ? Value(it.ALIQUOTA_RED_ICMS_ST_RETIDO) : Value()},
             {"valor_st_ret", v3 ? Value(it.VALOR_ICMS_ST_RETIDO) : Value()},
             {"formato", v3 && it.FORMATO_ICMS_ST_RETIDO ? Value(*it.FORMATO_ICMS_ST_RETIDO) : Value()},
             {"caixa", v3 ? Value(it.QtdeCxPc) : Value()},
             {"nota_saida", v3 ? nulo(it.SequencialNotaSaida) : Value()},
             {"liberado", Value(vImpostoEntradaAutomatico ? 0 : 1)},
             {"liberado_pc", Value(pol.liberaPisCofins && !vImpostoEntradaAutomatico ? 1 : 0)},
             {"imposto_automatico", Value(vImpostoEntradaAutomatico ? 0 : 1)},
             {"regra_icms", vImpostoEntradaAutomatico ? nulo(it.id_parametro_imp_ent_ICMS) : Value()},
             {"regra_ipi", vImpostoEntradaAutomatico ? nulo(it.id_parametro_imp_ent_IPI) : Value()},
             {"regra_pis", vImpostoEntradaAutomatico ? nulo(it.id_parametro_imp_ent_PISCOFINS) : Value()}});
        // Uses the rates as booked, 0 where the tax is not credited, and so must follow the tax
        // steps above.
        if (!nfe)
            gravaParametrosCte(material, unidadeMaterial, it.IcmsPara, icms, it.IpiPara, aliqIpiNfe,
                               it.CofinsPara, aliqPis, aliqCofins);
        // These forms spread the cost while the items are written; the others write the grid's
        // rows after the loop.
        if (pol.rateioPorItem && it.AplicacaoDireta == 1) gravaRateioItem(seq, it);
    }

    // Called once, after the loop, so the procedure finds all items of the invoice in place.
    if (pol.tributacaoNoBanco)
        executa({"/*PRG# 1754*/ BEGIN KALDO_MAT.PKG_TRIBUTACAO_ENTRADA.GERA_TRIBUTACAO_ITEM(:nota); END;"},
                {{"nota", Value(seq)}});
    // Cost-distribution rows; one without a warehouse takes the last item's.
    if (!pol.rateioPorItem) gravaDistribuicao(seq, itens.empty() ? 0 : itens.back().CodigoAlmoxarifado);
    gravaOrdensCompra(seq);

    // Payable titles, in due-date order, collected by the user's local company.
    Value local = valor({"/*PRG# 1754*/ SELECT CODIGO_EMPRESA_LOCAL FROM KALDO_FIN.PARAMETRO_LOCAL_COBRANCA",
                         " WHERE USUARIO = :usuario AND CODIGO_EMPRESA = :empresa"},
                        {{"usuario", Value(rtl::trim(U_KALDO::UsuarioAtual()))}, {"empresa", Value(CodigoEmpresa)}});
    // The collecting company is sought in three steps: the user's own setting, the company's
    // parameter where the policy allows it, and last the invoice's company. So a title always gets
    // one.
    if (local.isNull() && pol.cobrancaDosParametros)
        local = valor({"/*PRG# 1754*/ SELECT CODIGO_EMPRESA_LOCAL_TIT_PAGAR FROM KALDO_FIN.PARAMETROS",
                       " WHERE CODIGO_EMPRESA = :empresa AND CODIGO_EMPRESA_LOCAL_TIT_PAGAR IS NOT NULL"},
                      {{"empresa", Value(CodigoEmpresa)}});
    if (local.isNull()) local = Value(CodigoEmpresa);
    data::Dataset& t = *RxMTitulos;
    // The order decides the numbering below: the title due first gets position 1.
    t.setIndexFieldNames("DataVencimento");
    int posicao = 1;
    // The position moves on for advances too. With invoice 500 and an advance due first, the next
    // title is numbered "500-2".
    for (t.first(); !t.eof(); t.next(), ++posicao) {
        Value entidade = U_KALDO::RetornaCampo("KALDO_MAT.FORNECEDOR", "ID_ENTIDADE", "CODIGO_FORNECEDOR", "",
                                               t.fieldByName("Fornecedor").value());
        // Each title has its own supplier, which can differ from the invoice's, so it is checked
        // again here. A supplier without an entity is refused like an inactive one.
        if (entidade.isNull() || U_KALDO::EntidadeAtiva(data::valueAsInteger(entidade)) == 0) {
            // This t is the message text and hides the title table of the same name until the
            // block ends.
            const std::string t = "Atenção! Esse Fornecedor encontra-se inativado no Sistema. Verificar o Cadastro de "
                                  "Entidades! ";
            if (!pol.caixaEmVezDeErro || ImportacaoMultiCTeOculta) throw rtl::Exception(nNF + " - " + t);
            desfazGravacao();
            ui::messageDlg(t, ui::MsgType::Error, ui::Buttons_OK);
            throw rtl::Abort();
        }
        // Set in both branches, because the cost procedure and the approval below need the title
        // whether it is new or taken over.
        double titulo;
        if (numero(t, "Adiantamento") == 1) {
            // an advance taken over: linked to the invoice, not written again
            titulo = numero(t, "SequencialTitulo");
            executa({"/*PRG# 1754*/ UPDATE KALDO_FIN.TITULO_PAGAR SET SEQUENCIAL_NOTA_ENTRADA = :nota",
                     " WHERE SEQUENCIAL_TITULO_PAGAR = :titulo"},
                    {{"nota", Value(seq)}, {"titulo", Value(titulo)}});
            // Read after the link above, within the same transaction. Titles that come from a tax
            // of the invoice are left out of the sum.
            const double pago = data::valueAsFloat(
                valor({"/*PRG# 1754*/ SELECT NVL(SUM(V.VALOR_PAGO), 0) FROM KALDO_MAT.VENCIMENTOS_NOTA V",
                       "  JOIN KALDO_FIN.TITULO_PAGAR T ON T.SEQUENCIAL_TITULO_PAGAR = V.SEQUENCIAL_TITULO_PAGAR",
                       " WHERE V.SEQUENCIAL_NOTA_ENTRADA = :nota AND T.SEQUENCIAL_TRIBUTACAO_ENTRADA IS NULL"},
                      {{"nota", Value(seq)}}));
            // These two refusals are raised without a box in all forms; the caller's rollback
            // undoes the link as well as the invoice.
            if (pago == 0 && nValotTotalNF == 0)
                throw rtl::Exception(nNF + "Atenção! Não é possível adicionar título, pois o valor total da nota é igual "
                                           "a zero!");
            if (pago > nValotTotalNF)
                throw rtl::Exception(nNF + "Atenção! Não é possível adicionar título, pois a somatória dos títulos é "
                                           "superior ao valor total da nota!");
        } else {
            titulo = double(U_KALDO::ProximoSequencial("KALDO_FIN.SQ_TITULO_PAGAR"));
            // The currency index is read back from the header inserted earlier in this
            // transaction, and the title kind from the company's parameters. Both due-date columns
            // start with the same date.
            executa({"/*PRG# 1754*/ BEGIN",
                     " INSERT INTO KALDO_FIN.TITULO_PAGAR (SEQUENCIAL_TITULO_PAGAR, CODIGO_FORNECEDOR, DATA_EMISSAO, "
                     "DATA_VENCIMENTO_ORIGINAL, DATA_VENCIMENTO,",
                     "   VALOR, NUMERO_TITULO, SEQUENCIAL_NOTA_ENTRADA, CODIGO_EMPRESA, CODIGO_EMPRESA_LOCAL, "
                     "SEQUENCIAL_ESPECIE_TITULO, CODIGO_INDICE,",
                     "   ORIGEM, NUMERO_TITULO_BANCO, MULTA, MORA_DIARIA, DESCONTO, VALOR_PAGO, ABATIMENTO, DESPESAS, "
                     "DESCONTO_DIARIO, JUROS_MULTA, JUROS_MORA)",
                     " VALUES (:titulo, :fornecedor, :emissao, :vencimento, :vencimento, :valor, :numero, :nota, :empresa, "
                     ":local,",
                     "   (SELECT SEQUENCIAL_ESPECIE_DEFAULT FROM KALDO_MAT.PARAMETRO_MATERIAIS WHERE CODIGO_EMPRESA = "
                     ":empresa),",
                     "   (SELECT CODIGO_INDICE FROM KALDO_MAT.NOTA_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = :nota),",
                     "   'M', '.', 0, 0, 0, 0, 0, 0, 0, 0, 0);",
                     " END;"},
                    {{"titulo", Value(titulo)},
                     {"fornecedor", t.fieldByName("Fornecedor").value()},
                     {"emissao", Value(edt_Data->date()->dateOnly())},
                     {"vencimento", t.fieldByName("DataVencimento").value()},
                     {"valor", Value(numero(t, "Valor"))},
                     {"numero", Value(doc.NumeroNota + "-" + std::to_string(posicao))},
                     {"nota", Value(seq)},
                     {"empresa", Value(CodigoEmpresa)},
                     {"local", local}});
        }
        // Runs for new titles and for advances alike, after the title is linked to the invoice.
        executa({"/*PRG# 1754*/ BEGIN KALDO_MAT.PKG_NOTA_ENTRADA_CUSTO.GERA_CUSTO_TITULO_PAGAR(:nota, :titulo, "
                 ":vencimento); END;"},
                {{"nota", Value(seq)}, {"titulo", Value(titulo)}, {"vencimento", t.fieldByName("DataVencimento").value()}});
        // A title already approved is not touched. NVL is needed because a comparison with NULL is
        // not true in SQL, and a title with no state would be passed over.
        if (numero(t, "Aprovado") == 1)
            executa({"/*PRG# 1754*/ BEGIN",
                     " KALDO.PKG_RPL.ENABLE_REPLICATION_MODE;",
                     " UPDATE KALDO_FIN.TITULO_PAGAR SET SITUACAO_APROVACAO = 'A'",
                     "  WHERE SEQUENCIAL_TITULO_PAGAR = :titulo AND NVL(SITUACAO_APROVACAO, 'N') <> 'A';",
                     " KALDO.PKG_RPL.DISABLE_REPLICATION_MODE;",
                     " END;"},
                    {{"titulo", Value(titulo)}});
    }

    // Left to the end because it refers to the invoice and changes its header; a failure here
    // still undoes the whole booking.
    gravaDocumentosReferenciados(seq);
    executa({"/*PRG# 1754*/ BEGIN KALDO_PCP.pkg_ordem_transferencia.atualiza_qtde_cx_nota_entrada(:nota); END;"},
            {{"nota", Value(seq)}});
}

void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::gravaDocumentosReferenciados(double seq) {
    // The category decides whether the references are stored; otherwise the list on the form has
    // no effect here.
    if (numero(*q_CategoriaEntrada, "RELACIONAR_DOCUMENTOS") != 1) return;
    std::string tipo = "NE";
    bool achou = false;
    data::Dataset& r = *RxMemoryDocRelacionados;
    for (r.first(); !r.eof(); r.next()) {
        const std::string chave = texto(r, "chaveacesso");
        // "I" stays when no matching document is found in the system; the row is still written,
        // with what the reference itself says.
        std::string modelo, tipoLinha = "I";
        Value entrada, saida, serie, numeroDoc, emissao, produtor;
        // An access key is enough to find the electronic invoice. Without one the reference is
        // searched among producer invoices by its paper data.
        if (!chave.empty()) {
            auto nf = abre({"/*PRG# 1754*/ SELECT NF.TIPO_DOCUMENTO,",
                            "       NVL(NE.SEQUENCIAL_NOTA_ENTRADA, NS.SEQUENCIAL_NOTA_SAIDA) SEQUENCIAL_NOTA",
                            "  FROM KALDO_NFE.NOTA_FISCAL NF",
                            "  LEFT JOIN KALDO_MAT.NOTA_ENTRADA NE ON NE.ID_NOTA_FISCAL = NF.ID_NOTA_FISCAL",
                            "  LEFT JOIN KALDO_MAT.NOTA_SAIDA NS ON NS.ID_NOTA_FISCAL = NF.ID_NOTA_FISCAL",
                            " WHERE NF.CHAVE_ACESSO = :chave AND NF.CODIGO_EMPRESA = :empresa",
                            " ORDER BY NF.ID_NOTA_FISCAL"},
                           {{"chave", Value(chave)}, {"empresa", Value(CodigoEmpresa)}});
            modelo = "NFE";
            for (nf->first(); !nf->eof(); nf->next()) {
                achou = true;
                // Type 1 is stored as a sales invoice, anything else as a purchase invoice. The
                // opposite side is cleared each time, so when a key gives several rows just the
                // last one's link remains.
                if (numero(*nf, "TIPO_DOCUMENTO") != 1) {
                    tipoLinha = "E";
                    entrada = nf->fieldByName("SEQUENCIAL_NOTA").value();
                    saida = Value();
                    tipo = "NE";
                } else {
                    tipoLinha = "S";
                    saida = nf->fieldByName("SEQUENCIAL_NOTA").value();
                    entrada = Value();
                    tipo = "NS";
                }
            }
        } else {
            // The model may come with or without its leading zero. With any other model modelo
            // stays empty and no producer invoice is searched.
            const std::string mod = texto(r, "Mod");
            if (mod == "1" || mod == "01") modelo = "NF";
            else if (mod == "4" || mod == "04") modelo = "NFP";
            if (!modelo.empty()) {
                // a producer invoice of the same day, kind, number and series (and value, when given)
                const std::string valorDoc = texto(r, "Valor");
                // An empty value or "0" switches the value test off through :com_valor; otherwise
                // the totals must be equal.
                const bool comValor = !valorDoc.empty() && valorDoc != "0";
                auto p = abre({"/*PRG# 1754*/ SELECT ID_NOTA_FISCAL_PRODUTOR FROM KALDO_PEC.NOTA_FISCAL_PRODUTOR",
                               " WHERE TRUNC(DATA_EMISSAO) = TO_DATE(:emissao, 'DD/MM/YYYY') AND ESPECIE = :especie",
                               "   AND NUMERO = :numero AND SERIE = :serie",
                               "   AND (:com_valor = 0 OR VALOR_TOTAL = :valor)",
                               " ORDER BY ID_NOTA_FISCAL_PRODUTOR"},
                              {{"emissao", r.fieldByName("DataEmissao").value()},
                               {"especie", r.fieldByName("especie").value()},
                               {"numero", r.fieldByName("Nota").value()},
                               {"serie", r.fieldByName("serie").value()},
                               {"com_valor", Value(comValor ? 1 : 0)},
                               {"valor", Value(comValor ? ValorXml(valorDoc) : 0.0)}});
                // When several producer invoices match, the one with the highest id is kept.
                for (p->first(); !p->eof(); p->next()) {
                    produtor = p->fieldByName("ID_NOTA_FISCAL_PRODUTOR").value();
                    tipoLinha = "R";
                }
            }
            // A reference not tied to a producer invoice keeps its series, number and date in the
            // row, as nothing else would identify it. A tied one leaves them NULL.
            if (produtor.isNull()) {
                serie = r.fieldByName("serie").value();
                numeroDoc = r.fieldByName("Nota").value();
                emissao = r.fieldByName("DataEmissao").value();
            }
        }
        // One row per reference, found or not. The issue date must be text in day/month/year form,
        // since this statement and the producer search parse it with TO_DATE; a NULL date passes
        // through as NULL.
        executa({"/*PRG# 1754*/ INSERT INTO KALDO_MAT.NOTA_ENTRADA_DOCUMENTOS (ID_NOTA_ENTRADA_DOCUMENTOS, "
                 "SEQUENCIAL_NOTA_ENTRADA, TIPO, NOTA_ENTRADA_RELACIONADA,",
                 "   NOTA_SAIDA_RELACIONADA, MODELO, CHAVE_ACESSO, SERIE, NUMERO_DOCUMENTO, DATA_EMISSAO, "
                 "ID_NOTA_FISCAL_PRODUTOR)",
                 " VALUES (:id, :nota, :tipo, :entrada, :saida, :modelo, :chave, :serie, :numero, "
                 "TO_DATE(:emissao, 'DD/MM/YYYY'), :produtor)"},
                {{"id", Value(double(U_KALDO::ProximoSequencial("KALDO_MAT.SQ_NOTA_ENTRADA_DOCUMENTOS")))},
                 {"nota", Value(seq)},
                 {"tipo", Value(tipoLinha)},
                 {"entrada", entrada},
                 {"saida", saida},
                 {"modelo", Value(modelo)},
                 {"chave", Value(chave)},
                 {"serie", serie},
                 {"numero", numeroDoc},
                 {"emissao", emissao},
                 {"produtor", produtor}});
    }
    // The header gets a single kind for all references, that of the last one found by key: a
    // purchase invoice followed by a sales invoice gives "NS". Producer invoices do not count for
    // it.
    if (achou && politica.tipoDocumentosRelacionados)
        executa({"/*PRG# 1754*/ UPDATE KALDO_MAT.NOTA_ENTRADA SET TIPO_DOCUMENTOS_RELACIONADOS = :tipo",
                 " WHERE SEQUENCIAL_NOTA_ENTRADA = :nota"},
                {{"tipo", Value(tipo)}, {"nota", Value(seq)}});
}
