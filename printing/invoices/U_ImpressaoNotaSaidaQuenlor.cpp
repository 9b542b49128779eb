// Quenlor and QuenlorNorte layouts: 66-line forms, one job for the whole run, one
// sheet per invoice; the item count moves the blocks below the items.
#include <string>

#include "framework/routines/Consulta.h"
#include "framework/routines/Sessao.h"
#include "framework/routines/SqlTexto.h"
#include "framework/routines/Texto.h"
#include "platform/files/Settings.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"
#include "printing/invoices/U_ImpressaoNotaSaida.h"

namespace printing {

using namespace frame;
using print::FontSet;
using print::Fonte;

namespace {

// Money mask used by the item totals, the totals block and the receipt at the foot.
const char* const MOEDA = "###,###,##0.00";

// A place on the form: line, then column.
struct Pos {
    int l, c;
};

// Everything that differs in position between the two forms, so the print methods are written
// once. Both tables below fill it by position, so a field added, removed or moved here must be
// changed at the same place in both of them.
struct Modelo {
    // Also selects behaviour, not just layout: fonts, number format, numbering sequence, printer
    // and the due-date line.
    bool norte;
    int colunas;
    // Header.
    Pos xx, numero, natureza;
    // Longest operation description taken from the query, in characters.
    int corteNatureza;
    Pos naturezaCodigo, nome, cgc, emissao, endereco, bairro, cep, saida, hora, cidade, fone, uf, ie, selo;
    // Items.
    int linhaItens;
    // Columns of an item row, in this order: product code, description, tax situation, unit,
    // quantity, net weight, unit price, item total and ICMS rate. areaItens() uses them by index.
    int colunas_[9];
    int larguraCodigo;
    const char* mascaraCodigo;
    // Characters of the unit of measure that are printed.
    int corteUnidade;
    int depoisItens;   // line after fewer than ten rows; +1 for 11 and 12, +2 beyond
    // Totals and carrier.
    Pos observacoes;
    // The two lines of the tax and total boxes; their columns are the same on both forms.
    int totais1, totais2;
    int linhaTransp1, linhaTransp2, linhaVolumes;
    int colTipoFrete, colUfTransp;
    // First and last line for observations, both included: 53 to 56 on Quenlor and 52 to 55 on
    // QuenlorNorte, four rows on each.
    int linhaObservacao, ultimaObservacao;
    // First of two lines, the firm and then its plant, directly below the observation area.
    int linhaFirma;
    const char* firmaQuenlor;   // each form spells the firm as printed on it
    Pos rg, numeroRodape, cliente, valor;
};

const Modelo QUENLOR{
    false, 96, {3, 60}, {3, 86}, {8, 2}, 25, {8, 30}, {11, 2}, {11, 62}, {11, 85}, {13, 2}, {13, 53}, {13, 73},
    {13, 85}, {14, 86}, {15, 2}, {15, 38}, {15, 57}, {15, 62}, {16, 10}, 19, {1, 7, 51, 55, 57, 65, 72, 83, 94}, 5,
    "####", 2, 35, {39, 40}, 41, 43, 46, 48, 50, 56, 71, 53, 56, 57, "GADO ABATIDO NO FRIGOIFICO QUENLOR LTDA ", {62, 54}, {62, 86}, {64, 20}, {64, 75}};

const Modelo QUENLOR_NORTE{
    true, 166, {2, 60}, {2, 86}, {7, 2}, 28, {7, 30}, {10, 2}, {10, 62}, {10, 86}, {12, 2}, {12, 52}, {12, 73},
    {12, 86}, {14, 86}, {14, 2}, {14, 37}, {14, 56}, {14, 62}, {15, 10}, 23, {1, 7, 50, 54, 56, 64, 72, 83, 94}, 5,
    "#####", 3, 34, {38, 40}, 40, 42, 45, 47, 49, 55, 70, 52, 55, 56, "GADO ABATIDO NO FRIGORIFICO QUENLOR LTDA ", {61, 54}, {61, 86}, {63, 20}, {63, 75}};

// The slaughterhouse line under a firm name: city, state and tax number of the plant.
std::string abatedouro(int empresa)
{
    // The setting's name ends in the company code, so company 1 reads Abatedouro1 and company 2
    // reads Abatedouro2.
    return files::Settings().readString("Software\\Varquel\\preferencias\\ImpressaoNotaQuenlor",
                                        "Abatedouro" + std::to_string(empresa));
}

// Prints one invoice on one sheet. nota() gets the number, prints the header and items, refreshes
// the observation, freight and weight data for that invoice, prints the blocks below, and marks
// the invoice last. The object holds only references and no value of the current invoice, so
// nothing needs resetting between invoices; the window's queries carry the state.
struct Quenlor {
    NotaFaturada& j;
    const Modelo& m;
    print::MatrixPrinter& p;
    Numerador& numerador;

    // Header, totals and carrier print in the `normal` font on Quenlor's form.
    FontSet cab() const { return m.norte ? FontSet{} : FontSet{Fonte::normal}; }
    // Font of the item rows, also used for the firm lines and the receipt at the foot.
    FontSet itens() const { return m.norte ? FontSet{} : FontSet{Fonte::comp12}; }
    void imp(Pos pos, const std::string& t, FontSet f) { p.ImpF(pos.l, pos.c, t, f); }

    // Characters of font f that fit from pos up to a blank before column `proxima` of the page:
    // the header's font may be wider than the page's columns.
    int cabeAntes(Pos pos, int proxima, FontSet f) const
    {
        // The blank before the next field is taken off first, then the columns are scaled by the
        // ratio of the two pitches. From column 2 to a field at 30 there are 27 columns; a font of
        // 10 characters per inch on a 12 per inch page fits 22.5, cut to 22.
        double colunas = proxima - pos.c - 1;
        return int(colunas * print::runPitch(f, p.FonteTamanhoPadrao) / print::charsPerInch(p.FonteTamanhoPadrao));
    }

    // Returns the number as text and may change the font passed in, so callers hand over a copy.
    // Quenlor's form cuts a number over six digits to its last six, 1234567 to 234567, and drops
    // the font setting for it. Otherwise the number is padded with zeros to six digits.
    std::string numeroTexto(double nota, FontSet& fonte) const
    {
        std::string s = rtl::intToStr(static_cast<std::int64_t>(nota));
        if (!m.norte && rtl::length(s) > 6) {
            fonte = FontSet{};
            return rtl::copy(s, rtl::length(s) - 5, 6);
        }
        return fmt("000000", nota);
    }

    // The database function formats the state registration from the person type and state, at the
    // cost of one query per invoice.
    std::string inscricao()
    {
        auto& q = j.Q_Imprime_Nota;
        return data::valueAsString(U_KALDO::detail::valor(
            {"SELECT KALDO.formata_rg_inscricao(:inscricao, :tipo_pessoa, :uf) FROM DUAL"},
            {{"inscricao", q.fieldValue("INSCRICAO_ESTADUAL_CLIENTE")},
             {"tipo_pessoa", q.fieldValue("TIPO_PESSOA")},
             {"uf", q.fieldValue("UF_CLIENTE")}}));
    }

    void cabecalho(double nota)
    {
        auto& q = j.Q_Imprime_Nota;
        FontSet f = cab();
        imp(m.xx, "XX", f);
        // A separate copy, so that a font change for a long number does not spread to the rest of
        // the header.
        FontSet fn = f;
        std::string numero = numeroTexto(nota, fn);
        imp(m.numero, numero, fn);
        std::string natureza = texto(q, "DESCRICAO_NATUREZA_OPERACAO", m.corteNatureza);
        if (!m.norte) {
            natureza = texto(q, "CODIGO_NATUREZA_OPERACAO") + "-" + natureza;
            // Adding the code in front lengthens the text beyond the description's own cut, so it
            // is trimmed again to end before the operation code's column.
            natureza = rtl::copy(natureza, 1, cabeAntes(m.natureza, m.naturezaCodigo.c, f));
        }
        imp(m.natureza, natureza, f);
        imp(m.naturezaCodigo, texto(q, "CODIGO_NATUREZA_OPERACAO"), f);
        imp(m.nome, texto(q, "NOME_ENTIDADE_CLIENTE"), f);
        imp(m.cgc, documentoCliente(texto(q, "TIPO_PESSOA"), texto(q, "CGC_CLIENTE")), f);
        imp(m.emissao, data(q, "DATA_EMISSAO"), f);
        imp(m.endereco, texto(q, "ENDERECO_CLIENTE"), f);
        imp(m.bairro, texto(q, "BAIRRO_CLIENTE"), f);
        imp(m.cep, texto(q, "CEP_CLIENTE"), f);
        imp(m.saida, data(q, "DATA_SAIDA"), f);
        // The hour is the database server's time at printing, not a field of the invoice; five
        // characters keep hours and minutes.
        imp(m.hora, rtl::copy(rtl::timeToStr(U_KALDO::ServerDateTime()), 1, 5), {});
        imp(m.cidade, texto(q, "CIDADE_CLIENTE"), f);
        imp(m.fone, texto(q, "FONE_CLIENTE"), f);
        imp(m.uf, texto(q, "UF_CLIENTE"), f);
        imp(m.ie, inscricao(), f);
        auto& par = j.Q_Parametros;
        // The parameter query may be closed or empty, and both are checked before its field is
        // read.
        if (par.active() && !par.isEmpty() && par.fieldByName("utiliza_selo_fiscal").asFloat() == 1)
            imp(m.selo, "ESTA NF ACOMPANHA SELO FISCAL N. " + texto(q, "SELO_FISCAL"), f);
    }

    // Returns the item query's last row's freight type and quantity.
    std::pair<data::Value, double> areaItens(int& linha)
    {
        auto& i = j.Q_Item_Nota;
        // This setting swaps the SQL of the window's own item query, which stays swapped for the
        // following invoices. It has to happen before the parameter is set and the query opened.
        if (rtl::trim(data::valueAsString(U_KALDO::ConfigValue("calculo_faturamento"))) == "METODO_E")
            i.sql = j.Q_Item_Nota_MetodoC.sql;
        i.close();
        i.paramByName("sequencial_nota_saida").setValue(j.Q_Imprime_Nota.fieldValue("SEQUENCIAL_NOTA_SAIDA"));
        i.open();
        const int* c = m.colunas_;
        FontSet f = itens();
        int linhas = 0;
        // Freight type and quantity are overwritten on every row, so the last row's values are
        // returned; without rows they stay a default value and 0.
        data::Value tipoFrete;
        double quantidade = 0;
        // Counts the item lines during the loop; afterwards it is replaced by a start line for the
        // body text that depends only on the number of rows. On Quenlor's form 10 rows give 35, 12
        // give 36 and 13 give 37.
        linha = m.linhaItens;
        for (i.first(); !i.eof(); i.next(), ++linha, ++linhas) {
            tipoFrete = i.fieldValue("tipo_frete");
            quantidade = i.fieldByName("QUANTIDADE").asFloat();
            p.ImpF(linha, c[0], direita(m.mascaraCodigo, i.fieldByName("CODIGO_PRODUTO").asFloat(), m.larguraCodigo), f);
            p.ImpF(linha, c[1], texto(i, "DESCRICAO", 40), f);
            p.ImpF(linha, c[2], texto(i, "CODIGO_SITUACAO_TRIBUTARIA"), f);
            p.ImpF(linha, c[3], texto(i, "CODIGO_UNIDADE_MEDIDA", m.corteUnidade), f);
            p.ImpF(linha, c[4], direita("00#.###", quantidade, 7), f);
            p.ImpF(linha, c[5], direita("#####.00", i.fieldByName("PESO_LIQUIDO").asFloat(), 6), f);
            p.ImpF(linha, c[6], direita("###,##0.00", i.fieldByName("VALOR_UNITARIO").asFloat(), 8), f);
            p.ImpF(linha, c[7], direita(MOEDA, i.fieldByName("TOTAL_ITEM").asFloat(), 10), f);
            p.ImpF(linha, c[8], fmt("#0", i.fieldByName("ALIQUOTA_ICMS").asFloat()), f);
        }
        // Ten rows take the line of fewer rows.
        linha = m.depoisItens + (linhas > 12 ? 2 : linhas > 10 ? 1 : 0);
        return {tipoFrete, quantidade};
    }

    // Needs the freight and weight data of this invoice, which nota() opens just before the call.
    void totais(double ultimaQuantidade)
    {
        auto& q = j.Q_Imprime_Nota;
        FontSet f = cab();
        auto valor = [&](const char* campo) { return fmt(MOEDA, q.fieldByName(campo).asFloat()); };
        if (!q.fieldByName("observacoes").isNull()) imp(m.observacoes, texto(q, "observacoes"), {});
        p.ImpF(m.totais1, 8, valor("BASE_ICMS"), f);
        p.ImpF(m.totais1, 24, valor("IMPOSTO_ICMS"), f);
        // These boxes, like column 24 of the second line, are fixed at zero on both forms and are
        // not read from the invoice.
        p.ImpF(m.totais1, 50, "0,00", f);
        p.ImpF(m.totais1, 70, "0,00", f);
        p.ImpF(m.totais1, 82, valor("total_produtos"), f);
        p.ImpF(m.totais2, 8, caixaFrete(j), f);
        p.ImpF(m.totais2, 24, "0,00", f);
        p.ImpF(m.totais2, 50, valor("despesas_acessorias"), f);
        p.ImpF(m.totais2, 70, valor("VALOR_TOTAL_IPI"), f);
        p.ImpF(m.totais2, 82, valor("valor_total"), f);
        p.ImpF(m.linhaTransp1, 2, texto(q, "razao_social_transportadora"), f);
        p.ImpF(m.linhaTransp1, m.colTipoFrete, texto(q, "tipo_frete"), f);
        p.ImpF(m.linhaTransp1, 59, texto(q, "PLACA_VEICULO"), f);
        // Quenlor's form masks a company's 14 characters; QuenlorNorte's takes the document as stored.
        std::string cgc = texto(q, "cgc_transportadora");
        p.ImpF(m.linhaTransp1, 75, !m.norte && rtl::length(cgc) == 14 ? Rotinas::FormataCNPJ(cgc) : cgc, f);
        p.ImpF(m.linhaTransp2, 2, texto(q, "endereco_transportadora"), f);
        // On Quenlor's form 18 characters from column 48 end at 65, clear of the state at 71.
        p.ImpF(m.linhaTransp2, 48, m.norte ? texto(q, "cidade_transportadora") : texto(q, "cidade_transportadora", 18), f);
        p.ImpF(m.linhaTransp2, m.colUfTransp, texto(q, "uf_transportadora"), f);
        p.ImpF(m.linhaTransp2, 75, texto(q, "inscricao_estadual_transp"), f);
        p.ImpF(m.linhaVolumes, 10, texto(q, "quantidade_volumes"), f);
        // The volume kind is decided by the last item's quantity alone: up to 1, or with no items
        // at all, the invoice's own kind is printed, above that "DIVERSOS".
        p.ImpF(m.linhaVolumes, 20, ultimaQuantidade <= 1 ? texto(q, "especie_volumes") : "DIVERSOS", f);
        p.ImpF(m.linhaVolumes, 67, fmt("###.000", q.fieldByName("peso_bruto").asFloat()), f);
        // An invoice without a weight row prints a weight of zero.
        double liquido = j.Q_PesoNota.isEmpty() ? 0 : j.Q_PesoNota.fieldByName("peso_liquido").asFloat();
        p.ImpF(m.linhaVolumes, 84, fmt("###.000", liquido), f);
    }

    // Observation rows wrapped at 61 characters while there is room.
    void observacoes()
    {
        // The line runs on across observation records, so they share the same four rows. Text
        // beyond the last row is dropped, while the loop still walks the remaining records.
        int linha = m.linhaObservacao;
        auto& o = j.Q_Observacao;
        for (o.first(); !o.eof(); o.next())
            for (const std::string& l : rtl::wrapText(U_KALDO::TextoEmLinhaUnica(o.fieldByName("OBSERVACAO").asString()), 61))
                if (linha <= m.ultimaObservacao) p.ImpF(linha++, 2, l, {Fonte::comp17});
    }

    // Prints the firm and plant lines and reports whether it did, because vencimentos() places its
    // line accordingly.
    bool firmas()
    {
        auto& q = j.Q_Imprime_Nota;
        std::int64_t empresa = q.fieldByName("Codigo_Empresa").asInteger();
        FontSet f = itens();
        // Company 1 prints its firm only for categories below 210, so category 210 itself prints
        // none; company 2 prints for every category, and other companies print nothing.
        if (empresa == 1 && q.fieldByName("Categoria_pedido_nota").asFloat() < 210) {
            p.ImpF(m.linhaFirma, 1, m.firmaQuenlor, f);
            p.ImpF(m.linhaFirma + 1, 1, abatedouro(1), f);
            return true;
        }
        if (empresa == 2) {
            p.ImpF(m.linhaFirma, 1, "GADO ABATIDO NO FRIGORIFICO DRUBIX LTDA ", f);
            p.ImpF(m.linhaFirma + 1, 1, abatedouro(2), f);
            return true;
        }
        return false;
    }

    // Due dates of an order collected by the company's own portfolio.
    void vencimentos(bool comFirma)
    {
        auto& q = j.Q_Imprime_Nota;
        data::Value co = U_KALDO::detail::valor(
            {"SELECT COUNT(*) FROM KALDO_VEN.PEDIDO P",
             "  JOIN KALDO_FIN.ESPECIE_COBRANCA E ON E.ID_ESPECIE_COBRANCA = P.ID_ESPECIE_COBRANCA",
             " WHERE P.SEQUENCIAL_PEDIDO = :sequencial_pedido AND E.TIPO = 'CO'"},
            {{"sequencial_pedido", q.fieldValue("SEQUENCIAL_PEDIDO")}});
        // The count is zero when the order's collection type is not 'CO', and also when the
        // invoice has no order, since a null key matches no row. No due dates are printed then.
        if (data::valueAsInteger(co) == 0) return;
        auto& d = j.Q_Fatura;
        d.close();
        d.paramByName("sequencial_nota_saida").setValue(q.fieldValue("SEQUENCIAL_NOTA_SAIDA"));
        d.open();
        std::string t = "Venc. ";
        for (d.first(); !d.eof(); d.next()) t += data(d, "data_vencimento") + "  ";
        // Only QuenlorNorte gets here, and its firm lines are 56 and 57: with a firm the dates go
        // on 55, without one they take 57.
        p.ImpF(comFirma ? 55 : 57, 1, t, {Fonte::comp17});
    }

    void nota()
    {
        auto& q = j.Q_Imprime_Nota;
        // Decided once, before numbering, and used again at the end. It must not be evaluated
        // again after the marking, which changes what counts as printed.
        bool grava = !p.OpcoesPreview.Preview && !jaImpressa(q);
        // Called for previews and reprints too, since the header needs a number in every case; the
        // flag tells it whether this run records anything.
        double numero =
            numeroNota(j, numerador, grava, m.norte ? Numeracao::Sequencia : Numeracao::SequenciaSemMilhao);
        cabecalho(numero);
        int linha = 0;
        // Besides the returned pair, areaItens() sets the line where the body text starts.
        auto [tipoFrete, ultimaQuantidade] = areaItens(linha);
        if (!q.fieldByName("Observacoes_Corpo").isNull())
            for (const std::string& l :
                 rtl::wrapText(U_KALDO::TextoEmLinhaUnica(q.fieldByName("Observacoes_Corpo").asString()), 61))
                p.Imp(linha++, 11, l);
        data::Value seq = q.fieldValue("SEQUENCIAL_NOTA_SAIDA");
        abreObservacao(j, seq);
        // The freight lookup depends on the freight type of the last item row, so the items must
        // have been read first.
        abreFrete(j, seq, tipoFrete);
        j.Q_PesoNota.close();
        j.Q_PesoNota.paramByName("sequencial_nota_saida").setValue(seq);
        j.Q_PesoNota.open();
        totais(ultimaQuantidade);
        observacoes();
        bool comFirma = firmas();
        if (m.norte) vencimentos(comFirma);
        FontSet f = itens();
        p.ImpF(m.rg.l, m.rg.c, "RG:", f);
        FontSet fn = f;
        std::string numeroTxt = numeroTexto(numero, fn);
        p.ImpF(m.numeroRodape.l, m.numeroRodape.c, numeroTxt, fn);
        p.ImpF(m.cliente.l, m.cliente.c, texto(q, "NOME_CLIENTE"), f);
        p.ImpF(m.valor.l, m.valor.c, "R$ " + fmt(MOEDA, q.fieldByName("valor_total").asFloat()), f);
        // A preview or a reprint leaves the invoice, its titles and the sequence as they are.
        if (grava) marcaNota(j, numerador, numero);
    }
};

void imprime(void* F_Nota_Faturada, const Modelo& m)
{
    NotaFaturada& j = janelaDe(F_Nota_Faturada);
    U_KALDO::ConfigValue("calculo_faturamento");
    // Each form has its own printer component in the window.
    print::MatrixPrinter& p = m.norte ? j.RDprint : j.RDprint4;
    // Cancelling the dialog returns before the job opens and before any invoice is read.
    if (!m.norte && !j.PrintDialog1.Execute()) return;
    p.TamanhoQteLinhas = 66;
    p.TamanhoQteColunas = m.colunas;
    p.FonteTamanhoPadrao = print::S12cpp;
    p.Abrir();
    // QuenlorNorte asks for the printer setup only after the job is open, so a refusal has to
    // close the job before aborting. No invoice has been queried or numbered at this point.
    if (m.norte && !p.Setup()) {
        p.Fechar();
        abortaSilencioso();
    }
    abreImpressao(j);
    auto& q = j.Q_Imprime_Nota;
    // The invoices of the job are marked as they are composed, committed as the job goes out.
    Numerador numerador(p);
    Quenlor layout{j, m, p, numerador};
    while (!q.eof()) {
        layout.nota();
        q.next();
        // The page changes only between invoices, so the job does not end with a blank form.
        if (!q.eof()) p.Novapagina();
    }
    q.close();
    p.Fechar();
}

} // namespace

void Impressao_Nota_Saida_Quenlor(void* F_Nota_Faturada) { imprime(F_Nota_Faturada, QUENLOR); }

void Impressao_Nota_Saida_QuenlorNorte(void* F_Nota_Faturada) { imprime(F_Nota_Faturada, QUENLOR_NORTE); }

} // namespace printing
