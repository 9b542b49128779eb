// Loose invoices on the Gorvex form: 88 x 166 at 8 lpi, products from row 26 and services from
// row 42, each area with its own total carried from form to form; the invoice keeps its
// number and its titles take it when it is marked, once the job ended printed.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "framework/routines/Consulta.h"
#include "framework/routines/SqlTexto.h"
#include "framework/routines/Texto.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"
#include "printing/invoices/U_ImpressaoNotaSaida.h"
#include "printing/loose/NotaAvulsa.h"

namespace printing {

// Prints the invoices of one header query as a single job, filling a product area and a service
// area that advance independently on the same form. For each invoice the rows are counted first,
// then come header, titles, items, totals, carrier and notes. The item loop may close a form at
// any row, even inside a description, so row positions, running totals and the unprinted rest of a
// service text live in the object and survive the form change. Database updates wait until the job
// has ended and was really printed.
void Impressao_Nota_Avulsa_Gorvex(ui::Component* owner, print::MatrixPrinter* printer);

namespace {

using namespace avulsa;
using print::Fonte;

const char* const MOEDA = "###,###,##0.00";

// Items of one kind ('P' or 'S') then the invoice's discounts when it has items of that kind,
// ordered by the item sequence as text (discounts last).
std::string sqlItensGorvex(const char* tipo)
{
    // The kind decides two details: products lose leading blanks of the description and show a
    // zero unit price when the unit is '0', while services keep both as stored. The quantity
    // becomes zero for unit '0' in either kind.
    const bool produtos = tipo[0] == 'P';
    // As text, sequence 10 sorts before 2. Discount rows carry '' as sequence, which Oracle treats
    // as null and puts last in ascending order. The join to the items repeats a discount once per
    // item of the kind, and DISTINCT folds those copies together.
    return std::string("SELECT TO_CHAR(NS.SEQUENCIAL_ITEM_NOTA_SERVICO) SEQUENCIAL_ITEM_NOTA_SERVICO, 'I' TIPO,\n"
                       "       NS.CODIGO_PRODUTO, ") +
           (produtos ? "LTRIM(NS.DESCRICAO)" : "NS.DESCRICAO") +
           " DESCRICAO,\n"
           "       DECODE(NS.CODIGO_UNIDADE_MEDIDA, '0', 0, NS.QUANTIDADE) QUANTIDADE, NS.PESO,\n" +
           (produtos ? "       (CASE WHEN (NS.CODIGO_UNIDADE_MEDIDA <> '0') THEN NS.VALOR_UNITARIO ELSE 0 END) VALOR_UNITARIO,\n"
                     : "       NS.VALOR_UNITARIO VALOR_UNITARIO,\n") +
           "       NS.VALOR_TOTAL, NS.INSS, NS.IRRF, NS.ISS, NS.IPI, NS.ICMS, NS.CODIGO_SITUACAO_TRIBUTARIA,\n"
           "       NS.CODIGO_UNIDADE_MEDIDA\n"
           "  FROM KALDO_MAT.ITEM_NOTA_SERVICO NS\n"
           " WHERE SEQUENCIAL_NOTA_SAIDA = :SEQ_NOTA AND TIPO = '" + tipo + "'\n"
           " UNION ALL\n"
           "SELECT DISTINCT '' SEQUENCIAL_ITEM_NOTA_SERVICO, 'D' TIPO, '' CODIGO_PRODUTO,\n"
           "       DECODE(D.TIPO, 'PR', 'DESCONTO PROMOCIONAL', 'ES', '(#) DESCONTO ESPECIAL', 'CO', 'DESCONTO CONCEDIDO',\n"
           "              'TR', 'DESCONTO PROMOCIONAL **', '') DESCRICAO,\n"
           "       0 QUANTIDADE, 0 PESO, D.PERCENTUAL VALOR_UNITARIO, D.VALOR VALOR_TOTAL, 0 INSS, 0 IRRF, 0 ISS, 0 IPI,\n"
           "       0 ICMS, '' CODIGO_SITUACAO_TRIBUTARIA, '' CODIGO_UNIDADE_MEDIDA\n"
           "  FROM KALDO_MAT.NOTA_SAIDA_DESCONTO D, KALDO_MAT.ITEM_NOTA_SERVICO I\n"
           " WHERE D.SEQUENCIAL_NOTA_SAIDA = :SEQ_NOTA AND D.SEQUENCIAL_NOTA_SAIDA = I.SEQUENCIAL_NOTA_SAIDA\n"
           "   AND I.TIPO = '" + tipo + "'\n"
           "ORDER BY SEQUENCIAL_ITEM_NOTA_SERVICO";
}

// The frame's header with the client's name alone, the payment condition and the collection kind.
std::string sqlCabecalhoGorvex()
{
    // Each replacement depends on the exact wording of the shared header query; if that wording
    // changes, these search texts must change with it.
    std::string s = U_KALDO::SubstituiTexto(sqlCabecalhoEmpresaOpcional(), "ENTIDADE.CODIGO_ENTIDADE || ' - ' || ENTIDADE.NOME NOME_CLIENTE",
                                            "ENTIDADE.NOME NOME_CLIENTE");
    s = U_KALDO::SubstituiTexto(s, "CATEGORIA_PEDIDO.DESCRICAO DESCRICAO_CATEGORIA,",
                                            "CATEGORIA_PEDIDO.DESCRICAO DESCRICAO_CATEGORIA, CP.DESCRICAO DESCRICAO_PAGAMENTO,"
                                            " EC.DESCRICAO DESCRICAO_ESPECIE_COBRANCA,");
    // The joins are left joins so that an invoice without payment condition or collection kind
    // still comes out. They go in front of the CROSS JOIN because that line serves as the anchor
    // and is put back at the end.
    return U_KALDO::SubstituiTexto(
        s, "  CROSS JOIN KALDO.CONFIG_KALDO CONFIG_KALDO",
        "  LEFT JOIN KALDO_VEN.CONDICAO_PAGAMENTO CP\n"
        "         ON CP.SEQUENCIAL_CONDICAO_PAGAMENTO = NOTA_SAIDA.SEQUENCIAL_CONDICAO_PAGAMENTO\n"
        "  LEFT JOIN KALDO_FIN.ESPECIE_COBRANCA EC ON EC.ID_ESPECIE_COBRANCA = NOTA_SAIDA.ID_ESPECIE_COBRANCA\n"
        "  CROSS JOIN KALDO.CONFIG_KALDO CONFIG_KALDO");
}

// Blanks in front ("D") or behind up to `largura`; a longer text unchanged.
std::string Alinha(const std::string& texto, int largura, const char* lado)
{
    return lado[0] == 'D' ? rtl::padLeft(texto, largura) : rtl::padRight(texto, largura);
}

// Right-aligns a formatted number so that its last digit falls on a fixed column. A result wider
// than `largura` is not cut and runs on to the right.
std::string pad(const char* mascara, double v, int largura) { return Alinha(frame::fmt(mascara, v), largura, "D"); }

// One object serves one job. The counters and totals belong to the current invoice and are reset
// by conta(), which must therefore run before any item is printed.
class Gorvex {
public:
    Gorvex(ui::Component* owner, print::MatrixPrinter& p) : owner_(owner), p_(p) {}

    // Drives the job: one pass over the header query prints the invoices and collects those to
    // mark, and a second loop, after the printer is closed, updates the database.
    void executa()
    {
        // The form measures 88 rows at 8 per inch, which is 11 inches. These settings come before
        // Abrir so that the job starts with them.
        p_.TamanhoQteLPP = print::Oito;
        p_.TamanhoQteLinhas = 88;
        p_.TamanhoQteColunas = 166;
        p_.FonteTamanhoPadrao = print::S12cpp;
        p_.OpcoesPreview.Preview = true;
        p_.Abrir();
        cab_ = abreCabecalho(owner_, sqlCabecalhoGorvex());
        std::vector<Impressa> marcar;
        while (!cab_->eof()) {
            const data::Value seq = cab_->fieldValue("SEQUENCIAL_NOTA_SAIDA");
            nota_ = cab_->fieldByName("NOTA_SAIDA").asFloat();
            // Two separate queries let the areas move at their own pace: one can stop in the
            // middle while the other goes on.
            produtos_ = abreDetalhe(owner_, "Q_Produtos", sqlItensGorvex("P"), seq);
            servicos_ = abreDetalhe(owner_, "Q_Servicos", sqlItensGorvex("S"), seq);
            conta();
            // Worked out once per invoice and kept, because continuation forms print the header
            // again.
            documento_ = frame::documentoCliente(campo("TIPO_PESSOA"), campo("CGC_CLIENTE"));
            cabecalho(false);
            titulos(seq);
            itens();
            totais(seq);
            transportadora();
            adicionais(seq);
            p_.Imp(84, 87, numeroNota(nota_));
            // An invoice that was already printed comes out again but is left out of the list, so
            // a reprint changes neither its status nor its titles. The values are collected here
            // because the query has moved on by the time of the marking.
            if (!frame::jaImpressa(*cab_)) marcar.push_back({seq, data::Value(nota_), cab_->fieldValue("CODIGO_EMPRESA")});
            cab_->next();
            // Advancing first and testing afterwards avoids an empty form behind the last invoice.
            if (!cab_->eof()) p_.Novapagina();
        }
        cab_->close();
        // The job ends before the marking: a preview closed without printing marks nothing.
        p_.Fechar();
        if (!p_.lastJobPrinted()) return;
        for (const Impressa& m : marcar) {
            // The block commits by itself, so each invoice is marked separately; if one fails,
            // those before it stay marked.
            data::Query* b = novaConsulta(owner_, "Q_Fechamento", FECHAMENTO);
            b->paramByName("nota").setValue(m.nota);
            b->paramByName("sequencial_nota_saida").setValue(m.sequencial);
            b->execSql();
        }
    }

private:
    // A title keeps its "-" and instalment; one without a "-" takes the number alone.
    static constexpr const char* FECHAMENTO =
        " BEGIN  \n"
        " UPDATE KALDO_MAT.NOTA_SAIDA  \n"
        "        SET SITUACAO = 'I', \n"
        "        NOTA_SAIDA = :nota \n"
        "  WHERE SEQUENCIAL_NOTA_SAIDA = :sequencial_nota_saida; \n"
        "  FOR REG IN (SELECT R.SEQUENCIAL_TITULO_RECEBER,  \n"
        "                     TO_CHAR(:nota)||CASE WHEN INSTR(T.NUMERO_TITULO,'-') > 0\n"
        "                                          THEN SUBSTR(T.NUMERO_TITULO,INSTR(T.NUMERO_TITULO,'-')) END NUMERO_TITULO \n"
        "                FROM KALDO_FIN.RELACIONAMENTO_TITULO_RECEBER R,\n"
        "                     KALDO_FIN.TITULO_RECEBER T\n"
        "               WHERE R.SEQUENCIAL_TITULO_RECEBER = T.SEQUENCIAL_TITULO_RECEBER \n"
        "                 AND R.SEQUENCIAL_NOTA_SAIDA = :sequencial_nota_saida) LOOP \n"
        "              UPDATE KALDO_FIN.TITULO_RECEBER\n"
        "                 SET NUMERO_TITULO = REG.NUMERO_TITULO\n"
        "               WHERE SEQUENCIAL_TITULO_RECEBER = REG.SEQUENCIAL_TITULO_RECEBER; \n"
        "   END LOOP;\n"
        " COMMIT;       \n"
        " END;          ";

    std::string campo(const char* nome, int n = -1) const { return frame::texto(*cab_, nome, n); }
    double valor(const char* nome) const { return cab_->fieldByName(nome).asFloat(); }

    // Reads both item queries once to learn what the invoice holds, then rewinds them. It also
    // clears everything carried over from the previous invoice.
    void conta()
    {
        estimativa_ = 0;
        servicosRestantes_ = 0;
        primeiro_.clear();
        for (produtos_->first(); !produtos_->eof(); produtos_->next()) {
            ++estimativa_;
            // Products are read first, so "S" remains for invoices with services alone. The value
            // decides which area the body observations follow.
            if (primeiro_.empty()) primeiro_ = "P";
            int n = rtl::length(produtos_->fieldByName("DESCRICAO").asString());
            // The division rounds up: 100 characters give (100 + 44) / 45 = 3, so this product
            // counts as 1 + 3 = 4. The cap of 4 matches the four further pieces that produto() can
            // print.
            if (n > 45) estimativa_ += std::min((n + 44) / 45, 4);
        }
        for (servicos_->first(); !servicos_->eof(); servicos_->next()) {
            ++servicosRestantes_;
            if (primeiro_.empty()) primeiro_ = "S";
            int n = rtl::length(servicos_->fieldByName("DESCRICAO").asString());
            if (n > 45) estimativa_ += (n + 44) / 45;
        }
        // Both loops leave their query at the end; without the rewind itens() would find nothing
        // to print.
        produtos_->first();
        servicos_->first();
        temServicos_ = servicosRestantes_ > 0;
        totalProdutos_ = totalServicos_ = 0;
        resto_.clear();
        transporte_ = false;
    }

    // Runs for the first form and again after each form change. Titles are not part of it, so they
    // appear on the first form alone.
    void cabecalho(bool continuacao)
    {
        p_.Imp(4, 63, "XX");
        p_.Imp(3, 86, numeroNota(nota_));
        // The operation text has 30 characters on the first form and 25 on a continuation.
        p_.Imp(11, 1, rtl::copy(campo("CODIGO_NATUREZA_OPERACAO") + "-" + campo("DESCRICAO_NATUREZA_OPERACAO"), 1,
                                continuacao ? 25 : 30));
        p_.Imp(11, 33, campo("CODIGO_NATUREZA_OPERACAO"));
        p_.Imp(14, 2, campo("NOME_CLIENTE"));
        p_.Imp(14, 63, documento_);
        p_.Imp(14, 86, frame::data(*cab_, "DATA_EMISSAO"));
        p_.Imp(16, 2, campo("ENDERECO_CLIENTE"));
        p_.Imp(16, 49, campo("BAIRRO_CLIENTE"));
        p_.Imp(16, 73, campo("CEP_CLIENTE"));
        p_.Imp(16, 86, frame::data(*cab_, "DATA_SAIDA"));
        p_.Imp(18, 2, campo("CIDADE_CLIENTE"));
        p_.Imp(18, 45, campo("FONE_CLIENTE"));
        p_.Imp(18, 59, campo("UF_CLIENTE"));
        // The database function formats the state registration by person type and state; the query
        // is repeated for each form of the invoice.
        data::Value inscricao = U_KALDO::detail::valor(
            {"Select kaldo.formata_rg_inscricao(:inscricao, :tipo_pessoa, :uf ) INSCRICAO_ESTADUAL_CLIENTE From DUAL "},
            {{"inscricao", cab_->fieldValue("INSCRICAO_ESTADUAL_CLIENTE")},
             {"tipo_pessoa", cab_->fieldValue("TIPO_PESSOA")},
             {"uf", cab_->fieldValue("UF_CLIENTE")}});
        p_.Imp(18, 63, data::valueAsString(inscricao));
    }

    void titulos(const data::Value& seq)
    {
        auto t = U_KALDO::detail::abre(
            {" SELECT  T.SEQUENCIAL_TITULO_RECEBER,  T.NUMERO_TITULO,   T.DATA_VENCIMENTO,  T.VALOR",
             " FROM KALDO_FIN.RELACIONAMENTO_TITULO_RECEBER R, KALDO_FIN.TITULO_RECEBER T ",
             " WHERE T.SEQUENCIAL_TITULO_RECEBER  =  R.SEQUENCIAL_TITULO_RECEBER ",
             " AND   R.SEQUENCIAL_NOTA_SAIDA      = :SEQUENCIAL_NOTA_SAIDA ",
             " ORDER BY T.DATA_VENCIMENTO, T.NUMERO_TITULO  "},
            {{"SEQUENCIAL_NOTA_SAIDA", seq}});
        // Without titles the payment condition is left out as well.
        if (t->isEmpty()) return;
        p_.Imp(21, 1, "Condicao.:" + campo("DESCRICAO_PAGAMENTO"));
        const int colunas[3] = {28, 51, 74};
        int n = 0;
        // At most six titles fit, filled downwards in three column pairs: the fourth (n = 3) goes
        // to row 21 + 1 = 22 and column 51, with its value at 59. Later titles are not shown.
        for (t->first(); !t->eof() && n < 6; t->next(), ++n) {
            int l = 21 + n % 2, c = colunas[n / 2];
            p_.Imp(l, c, frame::data(*t, "DATA_VENCIMENTO"));
            p_.Imp(l, c + 8, pad(MOEDA, t->fieldByName("VALOR").asFloat(), 13));
        }
    }

    // Prints the body observations below the area whose row is passed in and moves that row along,
    // so whatever follows lands underneath. Up to 90 characters take the row after `linha`; a
    // longer text starts four rows down and shows at most 360 characters. With `linha` at 30, a
    // text of 200 characters fills rows 34, 35 and 36.
    void observacoesCorpo(int& linha)
    {
        std::string b = U_KALDO::TextoEmLinhaUnica(campo("OBSERVACOES_CORPO"));
        linha += rtl::length(b) <= 90 ? 1 : 4;
        if (rtl::length(b) <= 90) {
            p_.Imp(linha, 7, b);
            return;
        }
        p_.Imp(linha, 7, rtl::copy(b, 1, 90));
        for (int inicio : {91, 181, 271})
            if (rtl::length(b) >= inicio) p_.Imp(++linha, 7, rtl::copy(b, inicio, 90));
    }

    // Alternates between one product and a check that may run the services and change the form.
    // The loop ends when both queries are exhausted, so after the products run out the check alone
    // carries the remaining services.
    void itens()
    {
        linhaProduto_ = 26;
        linhaServico_ = 42;
        linhasProduto_ = linhasServico_ = 0;
        while (!produtos_->eof() || !servicos_->eof()) {
            // A row held for the services prints when no services pass would make room for it.
            bool segura = estimativa_ == 1 && servicosRestantes_ > 12 && linhasProduto_ >= 12;
            if (!produtos_->eof() && !segura) produto();
            VerificaQuebraPagina();
        }
        // For invoices with products the body observations come once, after the last item; a
        // services-only invoice gets them in VerificaQuebraPagina instead.
        if (primeiro_ == "P") observacoesCorpo(linhaProduto_);
    }

    // Prints the current product row and moves the query on. A long description may change the
    // form halfway, so the query advances only at the end and the check still sees this product as
    // pending.
    void produto()
    {
        const data::Query& i = *produtos_;
        // Added before anything is printed, so a total carried in the middle of the description
        // already includes this item.
        totalProdutos_ += i.fieldByName("VALOR_TOTAL").asFloat();
        if (frame::texto(i, "TIPO") == "I") {
            if (!i.fieldByName("CODIGO_PRODUTO").isNull())
                p_.Imp(linhaProduto_, 1, pad("######", i.fieldByName("CODIGO_PRODUTO").asFloat(), 6));
            p_.Imp(linhaProduto_, 57, frame::texto(i, "CODIGO_SITUACAO_TRIBUTARIA"));
            p_.Imp(linhaProduto_, 62, frame::texto(i, "CODIGO_UNIDADE_MEDIDA", 3));
            p_.Imp(linhaProduto_, 65, pad("00#.###", i.fieldByName("QUANTIDADE").asFloat(), 7));
            p_.Imp(linhaProduto_, 74, pad("###,##0.0000", i.fieldByName("VALOR_UNITARIO").asFloat(), 10));
            p_.Imp(linhaProduto_, 84, pad(MOEDA, i.fieldByName("VALOR_TOTAL").asFloat(), 10));
            p_.Imp(linhaProduto_, 95, pad("#0", i.fieldByName("ICMS").asFloat(), 2));
            ++linhasProduto_;
            std::string d = U_KALDO::TextoEmLinhaUnica(Rotinas::RemoveCaracteresEspeciais(frame::texto(i, "DESCRICAO")));
            // A piece of 45 characters from column 8 ends at column 52, clear of the tax code at
            // 57. The padding to 38 affects shorter pieces alone.
            p_.Imp(linhaProduto_, 8, Alinha(Rotinas::RemoveAcentos(rtl::copy(d, 1, 45)), 38, "E"));
            // Up to four more pieces follow, so 225 characters is the most shown. A text of 100
            // characters takes positions 46 to 90 and 91 to 100, then stops because 100 is not
            // above 135.
            for (int k = 1; k <= 4 && rtl::length(d) > 45 * k; ++k) {
                ++linhaProduto_;
                ++linhasProduto_;
                // The check comes after the row was advanced and before the piece is printed. If
                // the product is the twelfth row, this piece is the thirteenth: the carried total
                // takes its row and the piece continues on the next form.
                VerificaQuebraPagina();
                p_.Imp(linhaProduto_, 8, Alinha(Rotinas::RemoveAcentos(rtl::copy(d, 45 * k + 1, 45)), 38, "E"));
            }
        } else if (!temServicos_) {
            p_.Imp(linhaProduto_, 8, Rotinas::RemoveAcentos(U_KALDO::TextoEmLinhaUnica(frame::texto(i, "DESCRICAO"))));
            p_.Imp(linhaProduto_, 74, pad("##0.00%", i.fieldByName("VALOR_UNITARIO").asFloat(), 10));
            p_.Imp(linhaProduto_, 84, pad(MOEDA, i.fieldByName("VALOR_TOTAL").asFloat(), 10));
        }
        produtos_->next();
        ++linhaProduto_;
        --estimativa_;
    }

    // Prints one step of the service area: up to two rows of an item's description, or one
    // discount. The query moves on once the description is used up, so a long item takes several
    // calls and can cross to another form.
    void passoServico()
    {
        const data::Query& s = *servicos_;
        ++linhasServico_;
        if (frame::texto(s, "TIPO") == "I") {
            // An empty rest means a new item. Quantity, price and total are printed and summed
            // here alone, so the later steps of the same description do not repeat them.
            if (resto_.empty()) {
                totalServicos_ += s.fieldByName("VALOR_TOTAL").asFloat();
                p_.Imp(linhaServico_, 50, pad("00#.###", s.fieldByName("QUANTIDADE").asFloat(), 7));
                p_.Imp(linhaServico_, 65, pad("###,##0.0000", s.fieldByName("VALOR_UNITARIO").asFloat(), 10));
                p_.Imp(linhaServico_, 74, pad(MOEDA, s.fieldByName("VALOR_TOTAL").asFloat(), 10));
                resto_ = U_KALDO::TextoEmLinhaUnica(Rotinas::RemoveCaracteresEspeciais(frame::texto(s, "DESCRICAO")));
            }
            // From column 5, 45 characters end at column 49, just before the quantity at 50.
            p_.Imp(linhaServico_, 5, Alinha(Rotinas::RemoveAcentos(rtl::copy(resto_, 1, 45)), 38, "E"));
            resto_ = rtl::copy(resto_, 46, rtl::length(resto_));
            if (rtl::length(resto_) > 1) {
                ++linhaServico_;
                ++linhasServico_;
                p_.Imp(linhaServico_, 5, Alinha(Rotinas::RemoveAcentos(rtl::copy(resto_, 1, 45)), 38, "E"));
                resto_ = rtl::copy(resto_, 46, rtl::length(resto_));
            }
            if (resto_.empty()) servicos_->next();
        } else {
            // Printing one row lower leaves a blank row between the items and the first discount.
            // As the row advances by one, later discounts follow without a gap: from row 45 they
            // land on 46, 47 and so on.
            const int abaixo = linhaServico_ + 1;
            p_.Imp(abaixo, 8, Alinha(Rotinas::RemoveAcentos(rtl::copy(U_KALDO::TextoEmLinhaUnica(frame::texto(s, "DESCRICAO")), 1, 36)),
                                     38, "E"));
            p_.Imp(abaixo, 65, pad("##0.00%", s.fieldByName("VALOR_UNITARIO").asFloat(), 10));
            p_.Imp(abaixo, 74, pad(MOEDA, s.fieldByName("VALOR_TOTAL").asFloat(), 10));
            servicos_->next();
        }
        ++linhaServico_;
        --servicosRestantes_;
    }

    // Decides when a form is finished. Nothing happens until the products end or fill 12 rows;
    // then the services for this form are printed, and if items remain the form is closed with
    // carried totals and a new one is opened. It is called between products and also inside a
    // product's description.
    void VerificaQuebraPagina()
    {
        if (produtos_->eof() || linhasProduto_ >= 12) {
            linhasServico_ = 0;
            // The limit is tested before each step, which adds one or two rows, so a full area
            // ends with 13 or 14. The last service row is held back while products remain.
            while (!servicos_->eof() && linhasServico_ <= 12 && !(!produtos_->eof() && servicosRestantes_ == 1))
                passoServico();
            // This runs for each form of a services-only invoice, and it moves the row so that the
            // carried total goes below the text.
            if (primeiro_ == "S") observacoesCorpo(linhaServico_);
            transporte_ = !produtos_->eof() || !servicos_->eof() || !resto_.empty();
        }
        if (!transporte_) return;
        if (totalProdutos_ > 0) p_.Imp(linhaProduto_, 28, "A TRANSPORTAR....    " + frame::fmt("##,###,##0.00", totalProdutos_));
        if (totalServicos_ > 0) p_.Imp(linhaServico_, 28, "A TRANSPORTAR....    " + frame::fmt("##,###,##0.00", totalServicos_));
        // Asterisks fill the total and carrier fields of a form that is not the last. Their rows
        // match those used in totais() and transportadora(), so moving a field there means moving
        // it here too.
        if (temServicos_) {
            p_.Imp(53, 86, "******");
            p_.Imp(48, 86, "******");
        }
        for (int l : {58, 60})
            for (int c : {8, 24, 50, 70, 82}) p_.Imp(l, c, "******");
        p_.Imp(63, 4, "****************");
        p_.Imp(63, 56, "*");
        p_.Imp(63, 60, "********");
        p_.Imp(63, 75, "********");
        p_.Imp(65, 4, "****************");
        p_.Imp(65, 48, "****************");
        p_.Imp(65, 70, "**");
        p_.Imp(65, 75, "*********");
        p_.Imp(67, 10, "***");
        p_.Imp(67, 20, "*****");
        p_.Imp(67, 72, "*******");
        p_.Imp(67, 85, "*******");
        std::string numero = rtl::formatFloat("0", nota_);
        // Keeps the last six digits: 1234567 is printed as 234567.
        p_.Imp(84, 87, numero.size() > 6 ? numero.substr(numero.size() - 6) : numero);
        p_.Novapagina();
        cabecalho(true);
        // Both areas restart at their top row, whichever of them caused the change.
        linhaProduto_ = 26;
        linhaServico_ = 42;
        linhasProduto_ = 0;
        transporte_ = false;
        if (totalProdutos_ > 0) {
            // The carried total uses row 26, so items go on from row 27, and it counts as one of
            // the 12 product rows.
            p_.Imp(linhaProduto_++, 2, "DE TRANSPORTE ..... " + frame::fmt(MOEDA, totalProdutos_));
            linhasProduto_ = 1;
        }
        if (totalServicos_ > 0) {
            p_.Imp(linhaServico_++, 2, "DE TRANSPORTE ..... " + frame::fmt(MOEDA, totalServicos_));
            linhasServico_ = 1;
        }
    }

    // Runs after itens(), so the amounts land on the invoice's last form. The sums are read again
    // from the item table by kind, which leaves the discount rows out of them.
    void totais(const data::Value& seq)
    {
        if (temServicos_) {
            double servicos = data::valueAsFloat(U_KALDO::detail::valor(
                {"SELECT SUM(I.valor_total) valor_total_servico   FROM KALDO_MAT.ITEM_NOTA_SERVICO I"
                 "           WHERE I.sequencial_nota_saida = :Sequencial     AND tipo = 'S'"},
                {{"Sequencial", seq}}));
            p_.Imp(53, 84, pad(MOEDA, servicos, 10));
            // The ISS comes from the tax table and not from the items; NVL counts a missing tax
            // amount as zero.
            double iss = data::valueAsFloat(U_KALDO::detail::valor(
                {"Select ", "SUM(NVL(IMPOSTO_DEBITADO,0)) Valor_ISS ", "FROM KALDO_FIS.TRIBUTACAO_SAIDA ",
                 "WHERE SEQUENCIAL_NOTA_SAIDA = :SEQUENCIAL_NOTA_SAIDA ", "AND CODIGO_TIPO_IMPOSTO = 11 "},
                {{"SEQUENCIAL_NOTA_SAIDA", seq}}));
            p_.Imp(48, 84, pad(MOEDA, iss, 10));
        }
        double produtos = data::valueAsFloat(U_KALDO::detail::valor(
            {"SELECT sum(valor_total) valor_total_produto ", "FROM KALDO_MAT.ITEM_NOTA_SERVICO ",
             "WHERE sequencial_nota_saida = :Sequencial ", "AND tipo = 'P' "},
            {{"Sequencial", seq}}));
        auto v = [this](const char* c) { return frame::fmt(MOEDA, valor(c)); };
        p_.Imp(58, 8, v("BASE_ICMS"));
        p_.Imp(58, 24, v("IMPOSTO_ICMS"));
        p_.Imp(58, 50, "0,00");
        p_.Imp(58, 70, "0,00");
        p_.Imp(58, 82, frame::fmt(MOEDA, produtos));
        p_.Imp(60, 8, v("FRETE"));
        p_.Imp(60, 24, "0,00");
        p_.Imp(60, 50, v("DESPESAS_ACESSORIAS"));
        p_.Imp(60, 70, v("VALOR_TOTAL_IPI"));
        p_.Imp(60, 82, v("VALOR_TOTAL"));
    }

    void transportadora()
    {
        p_.Imp(63, 4, campo("RAZAO_SOCIAL_TRANSPORTADORA"));
        p_.Imp(63, 56, campo("TIPO_FRETE"));
        p_.Imp(63, 60, campo("PLACA_VEICULO"));
        p_.Imp(63, 75, campo("CGC_TRANSPORTADORA"));
        p_.Imp(65, 4, campo("ENDERECO_TRANSPORTADORA"));
        p_.Imp(65, 48, campo("CIDADE_TRANSPORTADORA"));
        p_.Imp(65, 70, campo("UF_TRANSPORTADORA"));
        p_.Imp(65, 75, campo("INSCRICAO_ESTADUAL_TRANSP"));
        p_.Imp(67, 10, campo("QUANTIDADE_VOLUMES"));
        p_.Imp(67, 20, campo("ESPECIE_VOLUMES"));
        p_.Imp(67, 72, frame::fmt("###.000", valor("PESO_BRUTO")));
        p_.Imp(67, 85, frame::fmt("###.000", valor("PESO_LIQUIDO")));
    }

    // Cuts a text into four pieces of 46 characters and one of 25, so 209 at most. Empty pieces
    // take no row: 100 characters use three rows, of 46, 46 and 8. The caller's row moves along,
    // which stacks successive texts.
    void ImprimeObservacao(const std::string& texto, int& linha)
    {
        std::string s = U_KALDO::TextoEmLinhaUnica(texto);
        const int inicios[5] = {1, 47, 93, 139, 185};
        for (int k = 0; k < 5; ++k)
            if (std::string pedaco = rtl::copy(s, inicios[k], k == 4 ? 25 : 46); !pedaco.empty()) p_.Imp(linha++, 7, pedaco);
    }

    // Fills the notes box from row 70 downwards. Observations of the ICMS groups come first,
    // joined with "/"; the invoice's own additional text is used when they give nothing.
    void adicionais(const data::Value& seq)
    {
        std::string a;
        {
            auto o = U_KALDO::detail::abre({"SELECT DISTINCT ig.observacao observacao", "  FROM kaldo_ven.item_grupo_icms ig,",
                                            "       kaldo_mat.item_nota_servico i,", "       kaldo_mat.nota_saida n",
                                            " WHERE n.sequencial_categoria_pedido = ig.sequencial_categoria_pedido",
                                            "   AND n.sequencial_nota_saida       = i.sequencial_nota_saida",
                                            "   AND n.sequencial_nota_saida       = :p_sequencial_nota_saida"},
                                           {{"p_sequencial_nota_saida", seq}});
            for (o->first(); !o->eof(); o->next())
                a += (o->recNo() > 1 ? "/" : "") + U_KALDO::TextoEmLinhaUnica(frame::texto(*o, "observacao"));
        }
        if (a.empty() && !cab_->fieldByName("OBSERVACOES_ADICIONAIS").isNull())
            a = U_KALDO::TextoEmLinhaUnica(campo("OBSERVACOES_ADICIONAIS"));
        int linha = 70;
        // Up to 48 characters fit on one row in the standard font. A longer text goes in condensed
        // pieces of 45, 45, 45 and 42, at most 177 characters: 100 characters take rows 70 to 72
        // and the tax observations start at 73.
        if (!a.empty() && rtl::length(a) <= 48) {
            p_.Imp(linha++, 7, a);
        } else if (!a.empty()) {
            p_.ImpF(linha++, 7, rtl::copy(a, 1, 45), {Fonte::comp12});
            if (rtl::length(a) > 45) p_.ImpF(linha++, 7, rtl::copy(a, 46, 45), {Fonte::comp12});
            if (rtl::length(a) > 90) p_.ImpF(linha++, 7, rtl::copy(a, 91, 45), {Fonte::comp12});
            if (rtl::length(a) > 135) p_.ImpF(linha++, 7, rtl::copy(a, 136, 42), {Fonte::comp12});
        }
        // The tax observations never stop the invoice.
        try {
            auto o = U_KALDO::detail::abre(
                {"SELECT DISTINCT o.sequencial_natureza_operacao, o.observacao",
                 "  FROM kaldo_mat.observacao_imposto o, kaldo_fis.tributacao_saida trib",
                 " WHERE o.sequencial_natureza_operacao = trib.codigo_natureza_operacao",
                 "   AND o.codigo_tipo_imposto = trib.codigo_tipo_imposto",
                 "   AND trib.sequencial_nota_saida = :sequencial_nota_saida"},
                {{"sequencial_nota_saida", seq}});
            // If reading fails midway, the rows already printed stay and the invoice goes on to
            // its number at the foot.
            for (o->first(); !o->eof(); o->next()) ImprimeObservacao(frame::texto(*o, "observacao"), linha);
        } catch (const std::exception&) {
        }
    }

    ui::Component* owner_;
    print::MatrixPrinter& p_;
    // The queries are plain pointers that this class does not delete; they belong to the owner
    // component.
    data::Query* cab_ = nullptr;
    data::Query* produtos_ = nullptr;
    data::Query* servicos_ = nullptr;
    double nota_ = 0;
    std::string documento_;
    std::string primeiro_;
    // The first falls by one per product row, the second by one per service step.
    int estimativa_ = 0, servicosRestantes_ = 0;
    // The first pair holds the next print row of each area, the second the rows used on the
    // current form, which trigger the form change.
    int linhaProduto_ = 0, linhaServico_ = 0, linhasProduto_ = 0, linhasServico_ = 0;
    // Running totals over all forms of the invoice, printed as carried amounts when above zero.
    double totalProdutos_ = 0, totalServicos_ = 0;
    // Part of the current service description still to be printed; empty between items.
    std::string resto_;
    bool transporte_ = false;
    bool temServicos_ = false;
};

} // namespace

void Impressao_Nota_Avulsa_Gorvex(ui::Component* owner, print::MatrixPrinter* printer)
{
    // Nothing opens unless the print dialog of the host's window is confirmed.
    if (!confirma(owner)) return;
    // The printer is dereferenced without a test, so callers must pass one.
    Gorvex(owner, *printer).executa();
}

BRENVO_ENTRADA_NOTA_AVULSA(ex_impressao_nota_avulsa_gorvex, Impressao_Nota_Avulsa_Gorvex)

} // namespace printing
