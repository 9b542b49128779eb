// Loose invoices on the Zentrel and Corvash forms: products and services in two areas of the
// page, continuation forms with carried totals, through the preview; an invoice is marked
// once its job ended printed. Zentrel: 72 x 83 at 10 cpi; Corvash: 96 x 175 at 8 lpi, 20 cpi.
#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "framework/routines/Consulta.h"
#include "framework/routines/Sessao.h"
#include "framework/routines/SqlTexto.h"
#include "framework/routines/Texto.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"
#include "printing/invoices/U_ImpressaoNotaSaida.h"
#include "printing/loose/NotaAvulsa.h"
#include "printing/loose/U_Impressao_Nota_Avulsa_Cralvin.h"

namespace printing {

// Prints loose invoices form by form, each with a product area and a service area that fill
// independently. DuasAreas drives the run: executa opens the header query and, for each invoice,
// opens its products and services, counts them, prints header, due dates and items, then the lower
// part. The two item cursors, the current lines and the running totals are members shared by
// itens, passoServico and ControlaPagina, which decides when to turn to a continuation form.
// Zentrel and Corvash supply the queries, positions and boxes through virtual methods. conta has
// to run before itens, because it rewinds the cursors and clears the totals.
void Impressao_Nota_Avulsa_Zentrel(ui::Component* owner, print::MatrixPrinter* printer);
void Impressao_Nota_Avulsa_Corvash(ui::Component* owner, print::MatrixPrinter* printer);

namespace {

using namespace avulsa;
using print::Fonte;

const char* const MOEDA = "###,###,##0.00";

// The columns of the item query of the loose invoices with the row's sequence and kind first
// and the item's own operation code and unit.
const char* const COLUNAS_ITEM =
    "SELECT TO_CHAR(NS.SEQUENCIAL_ITEM_NOTA_SERVICO) SEQUENCIAL_ITEM_NOTA_SERVICO, 'I' TIPO,\n"
    "       NS.CODIGO_PRODUTO, NS.DESCRICAO,\n"
    "       CASE WHEN NS.CODIGO_UNIDADE_MEDIDA = '0' THEN 0 ELSE NS.QUANTIDADE END QUANTIDADE,\n"
    "       CASE WHEN NS.CODIGO_NATUREZA_OPERACAO = TRUNC(NS.CODIGO_NATUREZA_OPERACAO)\n"
    "            THEN TO_CHAR(NS.CODIGO_NATUREZA_OPERACAO, '9999')\n"
    "            ELSE TO_CHAR(NS.CODIGO_NATUREZA_OPERACAO, '9999.9') END CODIGO_NATUREZA_OPERACAO,\n"
    "       NS.PESO,\n"
    "       CASE WHEN NS.CODIGO_UNIDADE_MEDIDA <> '0' THEN NS.VALOR_UNITARIO ELSE 0 END VALOR_UNITARIO,\n"
    "       NS.VALOR_TOTAL, NS.INSS, NS.IRRF, NS.IPI, NS.IPI_VALOR, NS.ICMS, NS.CODIGO_SITUACAO_TRIBUTARIA,\n"
    "       NS.CODIGO_UNIDADE_MEDIDA,";

// The invoice's products ('P') with their classification, and `extra` columns after them.
std::string sqlProdutosDaNota(const std::string& extra = "", bool ordena = true)
{
    // The kind column is the constant 'I', which itens tests to tell real items from other rows.
    // An item with unit '0' comes back with quantity and unit price 0 but keeps its total. The
    // left joins keep items whose product or classification is not registered. Text in extra must
    // begin with a comma, and ordena is false when the caller appends a UNION ALL, since an ORDER
    // BY cannot stand before it.
    return std::string(COLUNAS_ITEM) +
           " C.CODIGO_CLASSIFICACAO Codigo_Classificacao,\n"
           "       P.CLASSIFICACAO_FISCAL Classificacao_Fiscal" + extra + "\n"
           "  FROM KALDO_MAT.ITEM_NOTA_SERVICO NS\n"
           "  LEFT JOIN KALDO_VEN.PRODUTO P ON P.CODIGO_PRODUTO = NS.CODIGO_PRODUTO\n"
           "  LEFT JOIN KALDO_FIS.CLASSIFICACAO_FISCAL C ON C.ID_CLASSIFICACAO_FISCAL = P.ID_CLASSIFICACAO_FISCAL\n"
           " WHERE NS.SEQUENCIAL_NOTA_SAIDA = :SEQ_NOTA AND NS.TIPO = 'P'" +
           (ordena ? "\n ORDER BY NS.SEQUENCIAL_ITEM_NOTA_SERVICO" : "");
}

// The invoice's services ('S'), from the items alone.
std::string sqlServicosDaNota()
{
    // The constants 0 and '' stand where the product query has its classification columns, so both
    // item queries offer the same names without joining the product table.
    return std::string(COLUNAS_ITEM) +
           " 0 Codigo_Classificacao, '' Classificacao_Fiscal\n"
           "  FROM KALDO_MAT.ITEM_NOTA_SERVICO NS\n"
           " WHERE NS.SEQUENCIAL_NOTA_SAIDA = :SEQ_NOTA AND NS.TIPO = 'S'\n"
           " ORDER BY NS.SEQUENCIAL_ITEM_NOTA_SERVICO";
}

// Sum of the invoice's items of one kind.
double somaDoTipo(const data::Value& seq, const char* tipo)
{
    // NVL turns the empty sum of an invoice without such items into 0. The kind becomes part of
    // the SQL text while the sequence is bound; the callers pass the literals "P" and "S".
    return data::valueAsFloat(U_KALDO::detail::valor(
        {std::string("SELECT NVL(SUM(valor_total), 0) FROM KALDO_MAT.ITEM_NOTA_SERVICO"
                     " WHERE sequencial_nota_saida = :Sequencial AND tipo = '") + tipo + "'"},
        {{"Sequencial", seq}}));
}

// The text of a description with the special characters removed, on one line.
std::string linhaUnica(const std::string& t) { return U_KALDO::TextoEmLinhaUnica(Rotinas::RemoveCaracteresEspeciais(t)); }

// What both forms share: the two item areas and their continuation forms, the header and
// due dates by table, the marking after the job.
class DuasAreas {
public:
    // The printer is held by reference and not owned, so it must outlive this object.
    DuasAreas(ui::Component* owner, print::MatrixPrinter& p) : owner_(owner), p_(p) {}
    virtual ~DuasAreas() = default;

    // One call is one print job for all the invoices of the header query. The virtual methods fill
    // in what differs between the forms, and their order here matters because they share the line
    // counters.
    void executa()
    {
        cab_ = abreCabecalho(owner_, sqlCabecalho());
        // Asked before the page is prepared and the printer opened, so a refusal starts no job.
        if (!confirmaImpressao()) return;
        preparaPagina(p_, pagina());
        p_.UsaGerenciadorImpr = true;
        p_.OpcoesPreview.Preview = true;
        p_.Abrir();
        p_.Setup();
        // The preview keeps its print button: an invoice printed from there is marked.
        std::vector<Impressa> marcar;
        while (!cab_->eof()) {
            nota_ = cab_->fieldByName("NOTA_SAIDA").asFloat();
            const data::Value seq = cab_->fieldValue("SEQUENCIAL_NOTA_SAIDA");
            // Products and services are two separate cursors, because the two areas advance at
            // their own pace and may end on different forms.
            produtos_ = abreDetalhe(owner_, "Q_Produtos", sqlProdutos(), seq);
            servicos_ = abreDetalhe(owner_, "Q_Servicos", sqlServicosDaNota(), seq);
            // Must come before the items: it sets temServicos_, which anula and inferior read, and
            // leaves both cursors on their first row, where itens starts without rewinding.
            conta();
            cabecalho(false);
            // Printed here and not in cabecalho, so the due dates appear on an invoice's first
            // form and are not repeated on its continuations.
            vencimentos(seq);
            itens();
            // Runs after the last item, so the totals and the carrier go on the invoice's last
            // form; the forms before it get anula instead.
            inferior(seq);
            // An invoice already marked as printed is printed again but not queued for marking a
            // second time.
            if (!frame::jaImpressa(*cab_))
                marcar.push_back({seq, data::Value(std::int64_t(std::llround(nota_))), cab_->fieldValue("CODIGO_EMPRESA")});
            cab_->next();
            // The page turns only when another invoice follows, so the job does not end on an
            // extra form.
            if (!cab_->eof()) p_.Novapagina();
        }
        cab_->close();
        p_.Fechar();
        // The job's outcome is asked for after Fechar has ended it. When it did not print, the
        // whole list is dropped and no invoice is marked.
        if (p_.lastJobPrinted()) marcaImpressas(owner_, marcar, sqlMarcacao());
    }

protected:
    // First line of each area, and the column and font of the product description. Service
    // descriptions use a fixed column and font in passoServico on both forms.
    struct Forma {
        int linhaProdutos, linhaServicos;
        int colunaDescricao;
        print::FontSet fonteDescricao;
    };
    struct Campo {
        int linha, coluna;
        const char* nome;
    };

    virtual Pagina pagina() const = 0;
    virtual const Forma& forma() const = 0;
    // The default header query. An override must still return the fields that executa, cabecalho
    // and inferior read.
    virtual std::string sqlCabecalho() const { return avulsa::sqlCabecalhoEmpresaOpcional(); }
    virtual std::string sqlProdutos() const { return sqlProdutosDaNota(); }
    virtual bool confirmaImpressao() { return true; }
    // Called with true after each turn to a continuation form and with false on an invoice's first
    // form.
    virtual void cabecalho(bool continuacao) = 0;
    virtual void vencimentos(const data::Value& seq) = 0;
    virtual void colunasProduto() = 0;
    // Voids the boxes of a form the invoice continues from and prints its stub.
    virtual void anula() = 0;
    virtual void inferior(const data::Value& seq) = 0;

    const data::Query& cab() const { return *cab_; }
    double valorCab(const char* campo) const { return cab_->fieldByName(campo).asFloat(); }
    std::string textoCab(const char* campo, int n = -1) const { return frame::texto(*cab_, campo, n); }
    void imp(int l, int c, const std::string& t) { p_.Imp(l, c, t); }
    void impF(int l, int c, const std::string& t, Fonte f) { p_.ImpF(l, c, t, {f}); }
    static std::string direita(const char* mascara, double v, int largura) { return alinhado(mascara, v, largura); }
    std::string horaServidor() const { return rtl::formatDateTime("hh:nn:ss", U_KALDO::ServerDateTime()); }

    // The due dates of the invoice, every one, `porLinha` to a line from `linha`.
    void imprimeVencimentos(const data::Value& seq, int linha, int porLinha, const int* data, const int* valor)
    {
        // The due-date query without the title number.
        auto v = abreVencimentos(seq, U_KALDO::SubstituiTexto(sqlVencimentos(), "T.VALOR, T.NUMERO_TITULO numero_titulo",
                                                              "T.VALOR"));
        int n = 0;
        for (v->first(); !v->eof(); v->next(), ++n) {
            int l = linha + n / porLinha, k = n % porLinha;
            imp(l, data[k], frame::data(*v, "data_vencimento"));
            imp(l, valor[k], Rotinas::PadLeftSpaces(frame::fmt(MOEDA, v->fieldByName("valor").asFloat()), 10));
        }
    }

    ui::Component* owner_;
    print::MatrixPrinter& p_;
    data::Query* cab_ = nullptr;
    data::Query* produtos_ = nullptr;
    data::Query* servicos_ = nullptr;
    double nota_ = 0;
    // Next free line of the product area while itens runs. The lower part reuses it as its own
    // cursor for the observation lines.
    int linha_ = 0;
    int linhaServico_ = 0;
    // Fixed by conta for the whole invoice, so it stays true after the service cursor has reached
    // its end.
    bool temServicos_ = false;

private:
    // Line estimate and services left, before anything of the invoice prints.
    void conta()
    {
        estimativa_ = 0;
        servicosRestantes_ = 0;
        for (produtos_->first(); !produtos_->eof(); produtos_->next()) {
            ++estimativa_;
            int n = rtl::length(produtos_->fieldByName("DESCRICAO").asString());
            // The division rounds up: 60 characters give (60 + 26) / 27 = 3, so this row counts 4
            // in all. The extra is capped at 4, which 200 characters reach.
            if (n > 27) estimativa_ += std::min((n + 26) / 27, 4);
        }
        for (servicos_->first(); !servicos_->eof(); servicos_->next()) {
            ++servicosRestantes_;
            int n = rtl::length(servicos_->fieldByName("DESCRICAO").asString());
            // A service adds to the estimate only through a long description, and without a cap;
            // the rows themselves are counted in servicosRestantes_.
            if (n > 27) estimativa_ += (n + 26) / 27;
        }
        // The counting ran both cursors to their end, so they are put back for itens.
        produtos_->first();
        servicos_->first();
        temServicos_ = servicosRestantes_ > 0;
        // Totals and leftovers belong to one invoice and would otherwise be carried into the next
        // one's transport lines.
        totalProdutos_ = totalServicos_ = retido_ = 0;
        restoDescricao_.clear();
        continua_ = false;
    }

    void itens()
    {
        const Forma& f = forma();
        linha_ = f.linhaProdutos;
        linhaServico_ = f.linhaServicos;
        linhasProduto_ = 0;
        // Ends when both cursors are at their end, so an invoice without items prints nothing
        // here. Once the products are done, further rounds serve just to print services through
        // ControlaPagina.
        while (!produtos_->eof() || !servicos_->eof()) {
            // A row held for the services prints when no services pass would make room for it.
            bool segura = estimativa_ == 1 && servicosRestantes_ > 12 && linhasProduto_ >= 10;
            if (!produtos_->eof() && !segura && produtos_->fieldByName("TIPO").asString() != "I") {
                // An observation row of the product query: a line of its own, nothing printed.
                produtos_->next();
                // The row takes a line of the area but is not added to linhasProduto_, so it does
                // not bring the page turn closer.
                ++linha_;
                --estimativa_;
            } else if (!produtos_->eof() && !segura) {
                // Added before the description is printed: if the form turns in the middle of this
                // row, the carried total already includes it.
                totalProdutos_ += produtos_->fieldByName("VALOR_TOTAL").asFloat();
                colunasProduto();
                ++linhasProduto_;
                std::string d = linhaUnica(produtos_->fieldByName("DESCRICAO").asString());
                p_.ImpF(linha_, f.colunaDescricao, rtl::copy(d, 1, 27), f.fonteDescricao);
                // After the first 27 characters the pieces are 32 wide and start at 28, 60, 92,
                // 124, 156 and 188. A text of 100 characters takes 27, 32, 32 and 9; what lies
                // beyond character 219 is not printed.
                for (int inicio = 28; inicio <= 188 && rtl::length(d) >= inicio; inicio += 32) {
                    ++linha_;
                    ++linhasProduto_;
                    // Checked before the piece is printed, so a description that meets the limit
                    // goes on at the top of the next form. ControlaPagina may therefore change
                    // linha_. The cursor still stands on this row, which keeps the invoice from
                    // looking finished.
                    ControlaPagina();
                    p_.ImpF(linha_, f.colunaDescricao, rtl::copy(d, inicio, 32), f.fonteDescricao);
                }
                // Moved on only after the last piece, since ControlaPagina reads the end of the
                // cursor as the end of the products.
                produtos_->next();
                ++linha_;
                --estimativa_;
            }
            // Called after every round, also when no product was printed; this is where the
            // services get their turn.
            ControlaPagina();
        }
    }

    // Prints up to two description lines of the current service and its withheld tax. A
    // description of 40 characters takes 27 and 13 and finishes the service; one of 60 leaves 6 in
    // restoDescricao_ for the next step.
    void passoServico()
    {
        ++linhasServico_;
        // An empty rest means that a new service begins. When a rest is left over, the same
        // service goes on and its value must not be added to the total again.
        if (restoDescricao_.empty()) {
            totalServicos_ += servicos_->fieldByName("VALOR_TOTAL").asFloat();
            restoDescricao_ = linhaUnica(servicos_->fieldByName("DESCRICAO").asString());
        }
        impF(linhaServico_, 8, rtl::copy(restoDescricao_, 1, 27), Fonte::comp12);
        restoDescricao_ = rtl::copy(restoDescricao_, 28, rtl::length(restoDescricao_));
        if (!restoDescricao_.empty()) {
            // The fifth line of the pass is used up and text remains, so the pass stops here with
            // the rest kept. The line still moves on so that the transport line does not overprint
            // the description.
            if (linhasServico_ == 5) {
                ++linhaServico_;
                continua_ = true;
                fimDoPasso_ = true;
                return;
            }
            ++linhaServico_;
            ++linhasServico_;
            impF(linhaServico_, 8, Rotinas::RemoveAcentos(rtl::copy(restoDescricao_, 1, 27)), Fonte::comp12);
            restoDescricao_ = rtl::copy(restoDescricao_, 28, rtl::length(restoDescricao_));
        }
        double irrf = servicos_->fieldByName("IRRF").asFloat();
        if (irrf > 0) {
            ++linhaServico_;
            // retido_ adds up over the services, so the printed amount is the sum so far: 1.5% of
            // 1000 prints 15.00, and a next service of 500 at the same rate prints 22.50.
            retido_ += irrf / 100 * servicos_->fieldByName("VALOR_TOTAL").asFloat();
            impF(linhaServico_, 8, "Imposto de Renda Retido na Fonte " + frame::fmt(MOEDA, retido_), Fonte::comp12);
        }
        // The cursor stays on the service while part of its description is still to be printed.
        if (restoDescricao_.empty()) servicos_->next();
        ++linhaServico_;
        --servicosRestantes_;
    }

    // Prints a pass of services when the product area is full or finished, then turns to a
    // continuation form if anything is left. While products remain and fewer than ten lines are
    // used it does nothing, so it may be called after every line.
    void ControlaPagina()
    {
        // The services wait for the moment the product area closes, because both areas must be
        // complete before the paper leaves this form.
        if (produtos_->eof() || linhasProduto_ >= 10) {
            linhasServico_ = 0;
            fimDoPasso_ = false;
            // A pass holds five description lines. The withheld tax line moves linhaServico_ but
            // is not counted among the five.
            while (!servicos_->eof() && linhasServico_ < 5 && !fimDoPasso_) {
                // The last service row waits until the products are done.
                if (!produtos_->eof() && servicosRestantes_ == 1) break;
                passoServico();
            }
            // This replaces whatever passoServico set. A product whose description is half printed
            // still counts as unfinished, because its cursor has not moved on.
            continua_ = !(produtos_->eof() && servicos_->eof() && restoDescricao_.empty());
        }
        if (!continua_) return;
        // Both current lines point just below what was last printed, so the carried totals follow
        // the items directly. An area whose total is still 0 gets no transport line.
        if (totalProdutos_ > 0) imp(linha_, 28, "A TRANSPORTAR....    " + frame::fmt("##,###,##0.00", totalProdutos_));
        if (totalServicos_ > 0) imp(linhaServico_, 28, "A TRANSPORTAR....    " + frame::fmt("##,###,##0.00", totalServicos_));
        // Has to come before the page turn, since it voids the boxes of the form being left.
        anula();
        p_.Novapagina();
        cabecalho(true);
        const Forma& f = forma();
        // The new form starts both areas again at their first lines; the running totals are kept
        // on purpose and shown as the amounts brought forward.
        linha_ = f.linhaProdutos;
        linhaServico_ = f.linhaServicos;
        // It is recomputed only when the product area is full or finished, so leaving it true
        // would turn the page again at the next call.
        continua_ = false;
        linhasProduto_ = 0;
        if (totalProdutos_ > 0) {
            imp(f.linhaProdutos, 8, "DE TRANSPORTE ..... " + frame::fmt(MOEDA, totalProdutos_));
            ++linha_;
            // The line brought forward uses one of the ten product lines of the new form.
            linhasProduto_ = 1;
        }
        if (totalServicos_ > 0) {
            imp(f.linhaServicos, 2, "DE TRANSPORTE ..... " + frame::fmt(MOEDA, totalServicos_));
            ++linhaServico_;
        }
    }

    int estimativa_ = 0;
    int servicosRestantes_ = 0;
    int linhasProduto_ = 0;
    int linhasServico_ = 0;
    // Running sums over all forms of one invoice, not per form; conta clears them.
    double totalProdutos_ = 0, totalServicos_ = 0, retido_ = 0;
    // What is left of the current service's description, kept across passes and forms. Empty means
    // that the next step starts a new service.
    std::string restoDescricao_;
    bool continua_ = false;
    // Ends a pass early when the fifth line is reached in the middle of a description.
    bool fimDoPasso_ = false;
};

class Zentrel : public DuasAreas {
public:
    using DuasAreas::DuasAreas;

protected:
    Pagina pagina() const override { return {72, 83, print::Seis, print::S10cpp, std::nullopt}; }
    const Forma& forma() const override
    {
        static const Forma f{25, 39, 8, {Fonte::comp12}};
        return f;
    }
    std::string sqlCabecalho() const override
    {
        // inferior reads VENDA_ORGAO_PUBLICO from the header, so it is inserted after the category
        // description. The searched text has to match the base query exactly for the replacement
        // to take place.
        return U_KALDO::SubstituiTexto(sqlCabecalhoSemEmpresaComum(""),
                                       "CATEGORIA_PEDIDO.DESCRICAO DESCRICAO_CATEGORIA,",
                                       "CATEGORIA_PEDIDO.DESCRICAO DESCRICAO_CATEGORIA, "
                                       "CATEGORIA_PEDIDO.VENDA_ORGAO_PUBLICO,");
    }

    void cabecalho(bool continuacao) override
    {
        imp(6, 52, "XX");
        impF(6, 70, numeroNota(nota_), Fonte::expandido);
        imprimeCaixaCliente(p_, cab(), frame::CAIXA_ZENTREL, false);
        // The server's time appears on continuation forms alone and sets them apart from the
        // first.
        if (continuacao) imp(18, 74, horaServidor());
    }

    void vencimentos(const data::Value& seq) override
    {
        // Each due date has its column here and its amount eleven columns to the right: 8 and 19,
        // 34 and 45, 60 and 71.
        const int data[3] = {8, 34, 60}, valor[3] = {19, 45, 71};
        imprimeVencimentos(seq, 21, 3, data, valor);
    }

    void colunasProduto() override
    {
        const data::Query& i = *produtos_;
        auto c12 = [&](int c, const std::string& t) { impF(linha_, c, t, Fonte::comp12); };
        // A missing product code leaves the column blank instead of printing a zero.
        if (!i.fieldByName("CODIGO_PRODUTO").isNull())
            c12(2, direita("#####", i.fieldByName("CODIGO_PRODUTO").asFloat(), 5));
        c12(31, frame::texto(i, "CODIGO_NATUREZA_OPERACAO", 25));
        c12(36, frame::texto(i, "Codigo_Classificacao", 4));
        c12(40, frame::texto(i, "CODIGO_SITUACAO_TRIBUTARIA"));
        c12(44, frame::texto(i, "CODIGO_UNIDADE_MEDIDA", 3));
        c12(46, direita("00#.###", i.fieldByName("QUANTIDADE").asFloat(), 7));
        c12(55, direita(MOEDA, i.fieldByName("VALOR_UNITARIO").asFloat(), 9));
        c12(65, direita(MOEDA, i.fieldByName("VALOR_TOTAL").asFloat(), 10));
        c12(76, frame::fmt("#0", i.fieldByName("ICMS").asFloat()));
    }

    void anula() override
    {
        // These are the boxes that inferior fills with the service tax and the service total.
        // Without services they stay blank on every form, so there is nothing to void.
        if (temServicos_) {
            imp(42, 70, "******");
            imp(44, 70, "******");
        }
        frame::anulaCaixasZentrel(p_);
        // The same stub number as at the end of inferior, so that each form of a continued invoice
        // carries it.
        impF(69, 71, numeroNota(nota_), Fonte::expandido);
    }

    // Pieces of 70 characters at column 2, at most `pecas`, each on its own line.
    void pecas70(const std::string& t, int pecas)
    {
        // 150 characters give lines of 70, 70 and 10. Empty pieces use no line, and with four
        // pieces the text after character 280 is left out.
        for (int k = 0; k < pecas; ++k)
            if (std::string s = rtl::copy(t, 1 + 70 * k, 70); !s.empty()) impF(linha_++, 2, s, Fonte::comp17);
    }

    void observacoesAdicionais()
    {
        if (cab().fieldByName("OBSERVACOES_ADICIONAIS").isNull()) return;
        pecas70(U_KALDO::TextoEmLinhaUnica(textoCab("OBSERVACOES_ADICIONAIS")), 4);
    }

    void inferior(const data::Value& seq) override
    {
        // Opened first but printed after the other notes, from whatever line they leave free.
        data::Query* icms = abreDetalhe(owner_, "Q_Observacao", sqlObservacoesIcms(), seq);
        // The notes below share this cursor, and each one printed moves the next down.
        linha_ = 59;
        if (valorCab("VENDA_ORGAO_PUBLICO") != 0) {
            // Sums three sets of rows: ICMS on every item, IPI where RECUPERA_IPI is 1, and ISS on
            // items that have it. The ICMS and ISS bases lose both the reduction and the invoice's
            // discounts, the IPI base the discounts alone. Each row is rounded to cents before the
            // sum: 1000 with 10% reduction and 5% discount at 18% gives 850 * 18 / 100 = 153.00.
            // UNION ALL keeps two equal items from merging into one.
            double valor = data::valueAsFloat(U_KALDO::detail::valor(
                {"SELECT NVL(SUM(ROUND(BASE * ALIQUOTA) / 100), 0) VALOR_ICMS FROM (",
                 "  SELECT I.VALOR_TOTAL - I.VALOR_TOTAL * NVL(I.REDUCAO_BASE_ICMS, 0) / 100",
                 "         - I.VALOR_TOTAL * D.PERCENTUAL / 100 BASE, I.ICMS ALIQUOTA",
                 "    FROM KALDO_MAT.ITEM_NOTA_SERVICO I,",
                 "         (SELECT NVL(SUM(PERCENTUAL), 0) PERCENTUAL FROM KALDO_MAT.NOTA_SAIDA_DESCONTO",
                 "           WHERE SEQUENCIAL_NOTA_SAIDA = :sequencial_nota_saida) D",
                 "   WHERE I.SEQUENCIAL_NOTA_SAIDA = :sequencial_nota_saida",
                 "     AND I.CODIGO_SITUACAO_TRIBUTARIA IN (SELECT CODIGO_SITUACAO_TRIBUTARIA FROM KALDO_FIS.SITUACAO_TRIBUTARIA)",
                 "  UNION ALL",
                 "  SELECT I.VALOR_TOTAL - I.VALOR_TOTAL * D.PERCENTUAL / 100, I.IPI",
                 "    FROM KALDO_MAT.ITEM_NOTA_SERVICO I, KALDO.CONFIG_KALDO K,",
                 "         (SELECT NVL(SUM(PERCENTUAL), 0) PERCENTUAL FROM KALDO_MAT.NOTA_SAIDA_DESCONTO",
                 "           WHERE SEQUENCIAL_NOTA_SAIDA = :sequencial_nota_saida) D",
                 "   WHERE I.SEQUENCIAL_NOTA_SAIDA = :sequencial_nota_saida AND I.VALOR_TOTAL > 0 AND K.RECUPERA_IPI = 1",
                 "     AND I.CODIGO_SITUACAO_TRIBUTARIA IN (SELECT CODIGO_SITUACAO_TRIBUTARIA FROM KALDO_FIS.SITUACAO_TRIBUTARIA)",
                 "  UNION ALL",
                 "  SELECT I.VALOR_TOTAL - I.VALOR_TOTAL * NVL(I.REDUCAO_BASE_ICMS, 0) / 100",
                 "         - I.VALOR_TOTAL * D.PERCENTUAL / 100, I.ISS",
                 "    FROM KALDO_MAT.ITEM_NOTA_SERVICO I,",
                 "         (SELECT NVL(SUM(PERCENTUAL), 0) PERCENTUAL FROM KALDO_MAT.NOTA_SAIDA_DESCONTO",
                 "           WHERE SEQUENCIAL_NOTA_SAIDA = :sequencial_nota_saida) D",
                 "   WHERE I.SEQUENCIAL_NOTA_SAIDA = :sequencial_nota_saida AND I.ISS > 0",
                 "     AND I.CODIGO_SITUACAO_TRIBUTARIA IN (SELECT CODIGO_SITUACAO_TRIBUTARIA FROM KALDO_FIS.SITUACAO_TRIBUTARIA))"},
                {{"sequencial_nota_saida", seq}}));
            if (valor > 0) impF(linha_++, 2, "Valor do ICMS descontado R$ " + frame::fmt("#,###,##0.00", valor), Fonte::comp12);
            observacoesAdicionais();
        } else {
            // One row per tax rate, with the bases added up. The invoice qualifies only if some
            // item has a reduced base and its product's ICMS group holds a reduction for the same
            // category, tax situation and destination region.
            auto bases = U_KALDO::detail::abre(
                {"SELECT V.ALIQUOTA, 'Base Calc.Reduzida' || V.ALIQUOTA || '%.R$' OBSERVACAO, SUM(V.BASE_CALCULO) BASE_CALCULO",
                 "  FROM (SELECT DISTINCT T.ALIQUOTA, T.BASE_CALCULO FROM KALDO_FIS.TRIBUTACAO_SAIDA T",
                 "         WHERE T.SEQUENCIAL_NOTA_SAIDA = :sequencial_nota AND T.ALIQUOTA > 0",
                 "           AND EXISTS (SELECT 1 FROM KALDO_MAT.ITEM_NOTA_SERVICO I",
                 "                         JOIN KALDO_MAT.NOTA_SAIDA N ON N.SEQUENCIAL_NOTA_SAIDA = I.SEQUENCIAL_NOTA_SAIDA",
                 "                         JOIN KALDO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = N.CODIGO_CLIENTE",
                 "                         JOIN KALDO_MAT.ESTADO E ON E.UF = C.UF",
                 "                         JOIN KALDO_VEN.PRODUTO P ON P.CODIGO_PRODUTO = I.CODIGO_PRODUTO",
                 "                         JOIN KALDO_VEN.GRUPO_ICMS GI ON GI.SEQUENCIAL_GRUPO_ICMS = P.SEQUENCIAL_GRUPO_ICMS",
                 "                         JOIN KALDO_VEN.ITEM_GRUPO_ICMS G ON G.SEQUENCIAL_GRUPO_ICMS = GI.SEQUENCIAL_GRUPO_ICMS",
                 "                        WHERE I.SEQUENCIAL_NOTA_SAIDA = T.SEQUENCIAL_NOTA_SAIDA",
                 "                          AND I.REDUCAO_BASE_ICMS > 0 AND G.REDUCAO > 0",
                 "                          AND G.SEQUENCIAL_CATEGORIA_PEDIDO = N.SEQUENCIAL_CATEGORIA_PEDIDO",
                 "                          AND G.CODIGO_SITUACAO_TRIBUTARIA = I.CODIGO_SITUACAO_TRIBUTARIA",
                 "                          AND G.DESTINO = E.CODIGO_REGIAO_UF)) V",
                 " GROUP BY V.ALIQUOTA"},
                {{"sequencial_nota", seq}});
            if (!bases->isEmpty()) {
                for (bases->first(); !bases->eof(); bases->next(), ++linha_) {
                    impF(linha_, 2, frame::texto(*bases, "OBSERVACAO"), Fonte::comp17);
                    impF(linha_, 29, direita(MOEDA, bases->fieldByName("BASE_CALCULO").asFloat(), 10), Fonte::comp17);
                }
            } else {
                // Reached when there is no reduced base to show. The additional observations are
                // then printed only if no item of the invoice belongs to a registered product.
                auto produto = U_KALDO::detail::abre(
                    {"SELECT DISTINCT N.SEQUENCIAL_NOTA_SAIDA FROM KALDO_MAT.NOTA_SAIDA N",
                     "  JOIN KALDO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = N.CODIGO_CLIENTE",
                     "  JOIN KALDO_MAT.ITEM_NOTA_SERVICO I ON I.SEQUENCIAL_NOTA_SAIDA = N.SEQUENCIAL_NOTA_SAIDA",
                     "  JOIN KALDO_VEN.PRODUTO P ON P.CODIGO_PRODUTO = I.CODIGO_PRODUTO",
                     " WHERE N.SEQUENCIAL_NOTA_SAIDA = :sequencial_nota"},
                    {{"sequencial_nota", seq}});
                if (produto->isEmpty()) observacoesAdicionais();
            }
        }
        for (icms->first(); !icms->eof(); icms->next())
            pecas70(U_KALDO::TextoEmLinhaUnica(frame::texto(*icms, "OBSERVACAO")), 4);
        std::string corpo = U_KALDO::TextoEmLinhaUnica(textoCab("OBSERVACOES_CORPO"));
        // The body text has fixed lines between the product area, which starts at 25, and the
        // services at 39. It takes two lines of 95 characters, and the rest is left out.
        impF(36, 2, rtl::copy(corpo, 1, 95), Fonte::comp12);
        impF(37, 2, rtl::copy(corpo, 96, 95), Fonte::comp12);
        // Without services both boxes stay blank rather than showing zeros.
        if (temServicos_) {
            double iss = data::valueAsFloat(U_KALDO::detail::valor(
                {"SELECT SUM(NVL(IMPOSTO_DEBITADO, 0)) Valor_ISS FROM KALDO_FIS.TRIBUTACAO_SAIDA",
                 " WHERE SEQUENCIAL_NOTA_SAIDA = :SEQUENCIAL_NOTA_SAIDA AND CODIGO_TIPO_IMPOSTO = 11"},
                {{"SEQUENCIAL_NOTA_SAIDA", seq}}));
            imp(42, 70, direita(MOEDA, iss, 10));
            imp(44, 70, direita(MOEDA, somaDoTipo(seq, "S"), 10));
        }
        imp(47, 3, direita(MOEDA, valorCab("BASE_ICMS"), 10));
        imp(47, 20, direita(MOEDA, valorCab("IMPOSTO_ICMS"), 10));
        // The product total is summed from the items, while the other amounts in these boxes come
        // from the header query.
        imp(47, 70, direita(MOEDA, somaDoTipo(seq, "P"), 10));
        imp(49, 3, direita(MOEDA, valorCab("FRETE"), 10));
        imp(49, 36, direita(MOEDA, valorCab("DESPESAS_ACESSORIAS"), 10));
        imp(49, 50, direita(MOEDA, valorCab("VALOR_TOTAL_IPI"), 10));
        imp(49, 70, direita(MOEDA, valorCab("VALOR_TOTAL"), 10));
        transportadora({52, 50, 53, 65}, {54, 44, 62, 66}, {56, 6, 19, 33, 56, 70});
        impF(69, 24, textoCab("NOME_CLIENTE", 60), Fonte::comp17);
        imp(69, 57, direita("#0.00", valorCab("VALOR_TOTAL"), 10));
        impF(69, 71, numeroNota(nota_), Fonte::expandido);
    }

    // Carrier name, freight kind, plate (12 cpi on the Zentrel form) and CGC on the first
    // line; address, city, state and registration on the second; volumes and weights.
    void transportadora(std::array<int, 4> nome, std::array<int, 4> endereco, std::array<int, 6> volumes,
                        bool placaCondensada = true)
    {
        const int l1 = nome[0], l2 = endereco[0];
        imp(l1, 2, textoCab("RAZAO_SOCIAL_TRANSPORTADORA"));
        imp(l1, nome[1], textoCab("TIPO_FRETE"));
        if (placaCondensada) impF(l1, nome[2], textoCab("PLACA_VEICULO"), Fonte::comp12);
        else imp(l1, nome[2], textoCab("PLACA_VEICULO"));
        std::string cgc = textoCab("CGC_TRANSPORTADORA");
        if (!cgc.empty()) {
            // The copy is what gets formatted, so cgc still holds the stored text when the
            // conversion fails.
            std::string formatado = cgc;
            try {
                // A lone dot is printed as it is and never reaches the formatting; an empty field
                // prints nothing.
                imp(l1, nome[3], cgc == "." ? cgc : Rotinas::FormataCNPJ(formatado));
            } catch (const rtl::ConvertError&) {
                imp(l1, nome[3], cgc);   // no digit to format: printed as stored
            }
        }
        imp(l2, 2, textoCab("ENDERECO_TRANSPORTADORA"));
        imp(l2, endereco[1], textoCab("CIDADE_TRANSPORTADORA"));
        imp(l2, endereco[2], textoCab("UF_TRANSPORTADORA"));
        imp(l2, endereco[3], textoCab("INSCRICAO_ESTADUAL_TRANSP"));
        const int l3 = volumes[0];
        imp(l3, volumes[1], textoCab("QUANTIDADE_VOLUMES"));
        imp(l3, volumes[2], textoCab("ESPECIE_VOLUMES"));
        imp(l3, volumes[3], textoCab("MARCA"));
        imp(l3, volumes[4], direita("###.00", valorCab("PESO_BRUTO"), 10));
        imp(l3, volumes[5], direita("###.00", valorCab("PESO_LIQUIDO"), 10));
    }
};

// Replaces every virtual method that Zentrel overrides and takes from it mainly the carrier block,
// so a change to transportadora reaches both forms.
class Corvash : public Zentrel {
public:
    using Zentrel::Zentrel;

protected:
    Pagina pagina() const override { return {96, 175, print::Oito, print::S20cpp, std::nullopt}; }
    const Forma& forma() const override
    {
        static const Forma f{31, 45, 11, {}};
        return f;
    }
    // Goes back to the base query: this form's inferior does not read the public-sale flag that
    // Zentrel adds.
    std::string sqlCabecalho() const override { return avulsa::sqlCabecalhoEmpresaOpcional(); }
    // Nothing opens unless the print dialog of the host's window is confirmed.
    bool confirmaImpressao() override { return confirma(owner_); }

    // The products without ordering, then one row for each ICMS-group observation.
    std::string sqlProdutos() const override
    {
        // The second half must list the same 19 columns in the same order as COLUNAS_ITEM, the two
        // classification columns and the extra one. Its kind is NULL, so itens leaves a line for
        // each such row and prints nothing. The parameter is renamed so that both halves are bound
        // by the one :SEQ_NOTA.
        return sqlProdutosDaNota(",\n       NULL OBSERVACOES_CORPO", false) +
               "\nUNION ALL\n"
               "SELECT NULL SEQUENCIAL_ITEM_NOTA_SERVICO, NULL TIPO, NULL CODIGO_PRODUTO, NULL DESCRICAO, 0 QUANTIDADE,\n"
               "       NULL CODIGO_NATUREZA_OPERACAO, 0 PESO, 0 VALOR_UNITARIO, 0 VALOR_TOTAL, 0 INSS, 0 IRRF, 0 IPI,\n"
               "       0 IPI_VALOR, 0 ICMS, NULL CODIGO_SITUACAO_TRIBUTARIA, NULL CODIGO_UNIDADE_MEDIDA,\n"
               "       NULL Codigo_Classificacao, NULL Classificacao_Fiscal, OBSERVACAO OBSERVACOES_CORPO\n"
               "  FROM (" +
               U_KALDO::SubstituiTexto(sqlObservacoesIcms(), ":sequencial_nota", ":seq_nota") + ")";
    }

    void cabecalho(bool continuacao) override
    {
        imp(4, 110, "XX");
        imp(4, 155, numeroNota(nota_));
        imprimeCaixaCliente(p_, cab(), frame::CAIXA_CORVASH, false);
        if (continuacao) imp(20, 152, horaServidor());
    }

    void vencimentos(const data::Value& seq) override
    {
        const int data[2] = {90, 149}, valor[2] = {52, 120};
        imprimeVencimentos(seq, 25, 2, data, valor);
    }

    void colunasProduto() override
    {
        const data::Query& i = *produtos_;
        if (!i.fieldByName("CODIGO_PRODUTO").isNull())
            imp(linha_, 1, direita("#####", i.fieldByName("CODIGO_PRODUTO").asFloat(), 5));
        imp(linha_, 69, direita("##,###.000", i.fieldByName("PESO").asFloat(), 12));
        imp(linha_, 87, frame::texto(i, "Codigo_Classificacao", 4));
        imp(linha_, 93, frame::texto(i, "CODIGO_SITUACAO_TRIBUTARIA"));
        imp(linha_, 100, frame::texto(i, "CODIGO_UNIDADE_MEDIDA", 3));
        imp(linha_, 103, direita("00#.###", i.fieldByName("QUANTIDADE").asFloat(), 7));
        imp(linha_, 122, direita(MOEDA, i.fieldByName("VALOR_UNITARIO").asFloat(), 9));
        imp(linha_, 145, direita(MOEDA, i.fieldByName("VALOR_TOTAL").asFloat(), 10));
        imp(linha_, 160, frame::fmt("#0", i.fieldByName("ICMS").asFloat()));
    }

    // Shared by anula and inferior, so continued forms and the last one carry the same stub.
    void canhoto()
    {
        imp(90, 80, textoCab("NOME_FANTAZIA"));
        imp(90, 132, textoCab("PLACA_VEICULO"));
        imp(90, 151, numeroNota(nota_));
    }

    void anula() override
    {
        // No service boxes are voided separately here, as this form's inferior prints no service
        // totals.
        frame::anulaCaixasCorvash(p_);
        canhoto();
    }

    // A text in pieces of `largura` at column 1 from the current line, as far as it goes.
    void pedacos(std::string t, int largura)
    {
        // The trim ends the loop when only blanks remain, so no blank line is used for them. 320
        // characters at width 150 give lines of 150, 150 and 20; the number of lines has no limit
        // here.
        while (!rtl::trim(t).empty()) {
            imp(linha_++, 1, rtl::copy(t, 1, largura));
            t = rtl::copy(t, largura + 1, rtl::length(t));
        }
    }

    void inferior(const data::Value& seq) override
    {
        // Starts on the line where itens stopped, so the text follows the last product directly;
        // linha_ must not be set before this. The ICMS observations continue below it.
        pedacos(U_KALDO::TextoEmLinhaUnica(textoCab("OBSERVACOES_CORPO")), 150);
        data::Query* icms = abreDetalhe(owner_, "Q_Observacao", sqlObservacoesIcms("/*PRG#7962*/"), seq);
        for (icms->first(); !icms->eof(); icms->next())
            pedacos(U_KALDO::TextoEmLinhaUnica(frame::texto(*icms, "OBSERVACAO")), 145);
        imp(60, 3, direita(MOEDA, valorCab("BASE_ICMS"), 10));
        imp(60, 40, direita(MOEDA, valorCab("IMPOSTO_ICMS"), 10));
        imp(60, 145, direita(MOEDA, somaDoTipo(seq, "P"), 10));
        imp(63, 3, direita(MOEDA, valorCab("FRETE"), 10));
        imp(63, 60, direita(MOEDA, valorCab("DESPESAS_ACESSORIAS"), 10));
        imp(63, 110, direita(MOEDA, valorCab("VALOR_TOTAL_IPI"), 10));
        imp(63, 145, direita(MOEDA, valorCab("VALOR_TOTAL"), 10));
        // The last argument prints the plate in the page's own font instead of 12 cpi. The groups
        // are laid out as on the Zentrel form: the line first, then the columns.
        transportadora({67, 89, 105, 135}, {69, 75, 124, 135}, {72, 6, 30, 50, 90, 150}, false);
        linha_ = 81;
        if (!cab().fieldByName("OBSERVACOES_ADICIONAIS").isNull()) {
            linha_ = 82;
            std::string a = U_KALDO::TextoEmLinhaUnica(textoCab("OBSERVACOES_ADICIONAIS"));
            // Two lines of 60 characters at most; text after character 120 is left out.
            imp(82, 26, rtl::copy(a, 1, 60));
            if (rtl::length(a) > 60) imp(83, 26, rtl::copy(a, 61, 60));
        }
        canhoto();
    }
};

} // namespace

// The printer must not be null, since it is dereferenced at once. The printing object lives for
// this one call, so no state passes from one run to the next.
void Impressao_Nota_Avulsa_Zentrel(ui::Component* owner, print::MatrixPrinter* printer)
{
    Zentrel(owner, *printer).executa();
}

// Same call as for the Zentrel form, with the same need for a printer, but here the user may
// decline in the print dialog and nothing is then printed or marked.
void Impressao_Nota_Avulsa_Corvash(ui::Component* owner, print::MatrixPrinter* printer)
{
    Corvash(owner, *printer).executa();
}

BRENVO_ENTRADA_NOTA_AVULSA(ex_impressao_nota_avulsa_zentrel, Impressao_Nota_Avulsa_Zentrel)
BRENVO_ENTRADA_NOTA_AVULSA(ex_impressao_nota_avulsa_corvash, Impressao_Nota_Avulsa_Corvash)

} // namespace printing
