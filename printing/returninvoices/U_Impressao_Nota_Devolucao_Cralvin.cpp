// Cralvin return invoices: 66 x 96 form at six lines per inch after the window's print
// dialog; items with the returned invoices' body observations, continued on further
// pages with a carried total, asterisks and a page count. Company 6 prints in the
// chemical plant's layout (IPI columns, no weights).
#include <cmath>

#include "framework/routines/Texto.h"
#include "platform/rtl/Exceptions.h"
#include "printing/invoices/U_ImpressaoNotaSaida.h"
#include "printing/returninvoices/FormularioContinuacao.h"

namespace printing {

using namespace devolucao;

namespace {

const char* const MOEDA = "###,###,##0.00";

// Rows of body observations of the returned invoices, 130 characters each, up to 390.
void observacoesCorpo(std::vector<std::string>& sql, bool ipi)
{
    // The two endings differ by two columns, matching the ones montaItens adds to the item query
    // when ipi is set. Every member of a UNION ALL must have the same number of columns, so a
    // column added to the items has to be added here in both forms.
    const char* fim = ipi ? ", NULL, 0, 0, 0, 0, 0 VALOR_IPI, 0 ALIQUOTA_IPI" : ", NULL, 0, 0, 0, 0";
    // Each pass adds one SELECT for one slice of the text. A text of 200 characters yields
    // characters 1 to 130 from the first and the remaining 70 from the second.
    for (int inicio : {1, 131, 261}) {
        sql.push_back("UNION ALL");
        sql.push_back("SELECT 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, NULL, NULL, NULL, NULL, NULL,");
        sql.push_back("       SUBSTR(N.OBSERVACOES_CORPO," + std::to_string(inicio) + ",130) OBSERVACAO" + fim);
        sql.push_back("  FROM KALDO_MAT.NOTA_SAIDA N, KALDO_VEN.DEVOLUCAO_CLIENTE_NOTA DCN");
        sql.push_back(" WHERE N.SEQUENCIAL_NOTA_SAIDA = DCN.SEQUENCIAL_NOTA_SAIDA");
        sql.push_back("   AND DCN.ID_DEVOLUCAO_CLIENTE = :ID_DEVOLUCAO_CLIENTE");
        sql.push_back("   AND N.OBSERVACOES_CORPO IS NOT NULL");
        // Keeps out empty slices: the second SELECT wants a length above 130 and the third above
        // 260. The first needs no such test, since the NOT NULL condition already covers it.
        if (inicio > 1) sql.push_back("   AND LENGTH(N.OBSERVACOES_CORPO) > " + std::to_string(inicio - 1));
    }
}

} // namespace

namespace devolucao {

// The base constructor runs before the member f exists, so the f in f.comentario is the parameter,
// which hides the member here.
Continuacao::Continuacao(JanelaDevolucao& w, print::MatrixPrinter& p, const FormaContinuacao& f)
    : Devolucoes(w, p, f.comentario), f(f)
{
}

// Builds the item statement in a fixed order: the lines of sqlItens, the IPI edits on them, the
// extra SELECTs for the body observations, and last the ORDER BY, which has to close the whole
// union.
void Continuacao::montaItens(data::Query& consulta)
{
    std::vector<std::string> sql = sqlItens();
    if (f.ipi)
        for (std::string& l : sql) {
            // Replaces the first match in a line and leaves a line without a match as it is, with
            // no error. The search texts must therefore stay identical to the wording of sqlItens;
            // if one stopped matching, its IPI columns would be missing and the members of the
            // union would no longer agree.
            auto troca = [&l](const std::string& de, const std::string& para) {
                auto pos = l.find(de);
                if (pos != std::string::npos) l.replace(pos, de.size(), para);
            };
            // With regime 1 on the tax group, the observation survives only if the client has
            // regime 1 too, and otherwise becomes NULL. With any other value, or none, on the tax
            // group it is kept whatever the client has.
            troca("IGI.OBSERVACAO,", "DECODE(IGI.REGIME_RICMS_DECRETO_49113, 1, DECODE(CLIENTE.REGIME_RICMS_DECRETO_49113, "
                                     "1, IGI.OBSERVACAO, NULL), IGI.OBSERVACAO) OBSERVACAO,");
            troca("0 VALOR_DESCONTO", "0 VALOR_DESCONTO, ISP.VALOR_IPI, PRODUTO.ALIQUOTA_IPI");
            troca("0, 0, 0, NSD.VALOR", "0, 0, 0, NSD.VALOR, 0 VALOR_IPI, 0 ALIQUOTA_IPI");
        }
    observacoesCorpo(sql, f.ipi);
    // Column 11 is the first NULL in the observation rows, after their ten zeros, so NULLS LAST
    // puts those rows behind every row that has a value there.
    sql.push_back(" ORDER BY 11 NULLS LAST, 1");
    // Puts the comment right after the SELECT keyword. substr(6) cuts exactly those six letters,
    // so the first line has to start with SELECT.
    if (!f.comentario.empty()) sql[0] = "SELECT " + f.comentario + sql[0].substr(6);
    consulta.sql = sql;
}

// The update block carries no program-number comment.
TextosMarca Continuacao::textosMarca() const
{
    // Starts from the base class's texts and replaces begin alone, so the others follow any change
    // made there.
    TextosMarca t = Devolucoes::textosMarca();
    t.begin = "BEGIN";
    return t;
}

// The window's print dialog came first: no set-up of the component.
void Continuacao::abreJob() { p.Abrir(); }

// The entry invoice's state decides.
bool Continuacao::deveMarcar() const
{
    std::string situacao = texto("SITUACAO");
    return situacao != "I" && situacao != "C";
}

// A zero row or column means that the layout lacks this field, and nothing is printed. This lets
// one sequence of calls serve every form.
void Continuacao::imp(Posicao pos, const std::string& t)
{
    if (pos.linha && pos.coluna) p.Imp(pos.linha, pos.coluna, t);
}

// The same zero rule for places whose row and column are stored apart, as in the item rows; a peso
// of 0 drops the weight column.
void Continuacao::imp(int l, int col, const std::string& t)
{
    if (l && col) p.Imp(l, col, t);
}

// Runs for the first page from imprime and again after each break in itensComQuebra, so it must
// depend only on the current return and on nota, which has to be settled beforehand.
void Continuacao::cabecalho()
{
    imp(f.xx, "XX");
    // ImpF goes straight to the printer without the zero test of imp, so every layout must give
    // numero and natureza real positions.
    p.ImpF(f.numero.linha, f.numero.coluna, mascara("000000", nota), {print::expandido});
    p.ImpF(f.natureza.linha, f.natureza.coluna, texto("DESCRICAO_NATUREZA_OPERACAO", 40), {print::comp17});
    imp(f.codigoNatureza, texto("CODIGO_NATUREZA_OPERACAO"));
    imp(f.razao, texto("RAZAO_SOCIAL_CLIENTE"));
    imp(f.cgc, frame::documentoCliente(texto("TIPO_PESSOA"), texto("CGC_CLIENTE")));
    imp(f.emissao, frame::data(principal, "DATA_EMISSAO"));
    imp(f.endereco, texto("ENDERECO_CLIENTE"));
    imp(f.bairro, texto("BAIRRO_CLIENTE"));
    imp(f.cep, texto("CEP_CLIENTE"));
    imp(f.entrada, frame::data(principal, "DATA_ENTRADA"));
    imp(f.cidade, texto("CIDADE_CLIENTE"));
    imp(f.fone, texto("FONE_CLIENTE"));
    imp(f.uf, texto("UF_CLIENTE"));
    imp(f.inscricao, texto("INSCRICAO_ESTADUAL_CLIENTE"));
}

// Needs totalFolhas, which itensComQuebra counts before its first break. Page 1 of 3 reads "Folha
// 01 / 03".
std::string Continuacao::contaFolhas(double folha) const
{
    return "Folha " + mascara("00", folha) + " / " + mascara("00", totalFolhas);
}

// Fills the bottom of a page that is not the last one, with asterisks where the last page has its
// totals and transport data. It must run before Novapagina, while that page is still the current
// one.
void Continuacao::continuacao()
{
    imp(f.legal, "EMISSAO AUTORIZADA PELA PORTARIA CAT No. 32/96 ARTIGO 32");
    // These columns are the ones imprime uses for the totals; move both together.
    for (int l : {f.totais1, f.totais2})
        for (int col : {12, 44, 80, 110, 138}) p.Imp(l, col, "******");
    for (const Texto& t : f.asteriscos) p.Imp(t.linha, t.coluna, t.texto);
    imp(f.contaFolhas, contaFolhas(folha) + " - Continua...");
    p.ImpF(f.canhotoContinua.linha, f.canhotoContinua.coluna, mascara("000000", nota), {print::expandido});
}

void Continuacao::itemLinha()
{
    // Numbers are padded to a fixed width so that they line up on the right; the column given is
    // where the padded text starts, not where the digits do.
    imp(linha, f.codigo, direita("#######", valorItem("CODIGO_PRODUTO"), 7));
    imp(linha, f.descricao, textoItem("DESCRICAO_PRODUTO", 40));
    imp(linha, f.peso, direita("#,###,###.000", valorItem("PESO"), 12));
    imp(linha, f.cst, textoItem("CODIGO_SITUACAO_TRIBUTARIA"));
    imp(linha, f.unidade, textoItem("CODIGO_UNIDADE_MEDIDA", 3));
    imp(linha, f.quantidade, direita("00#.###", valorItem("QUANTIDADE"), 7));
    imp(linha, f.unitario, direita(MOEDA, valorItem("VALOR_UNITARIO"), 10));
    imp(linha, f.total, direita(MOEDA, valorItem("VALOR_TOTAL_PRODUTO"), 10));
    imp(linha, f.aliquota, mascara(f.ipi ? "#0" : "#0.0", valorItem("ALIQUOTA_ICMS")));
    if (f.ipi) {
        p.Imp(linha, 142, mascara("#0", valorItem("ALIQUOTA_IPI")));
        p.Imp(linha, 150, mascara(MOEDA, valorItem("VALOR_IPI")));
    }
}

// Goes through the items twice: once to count them, because the page total is printed on the first
// page already, then to print them. On return the last page is open, ready for the totals.
void Continuacao::itensComQuebra()
{
    abreItens();
    int linhas = 0;
    for (; !itens.eof(); itens.next()) ++linhas;
    itens.first();
    // The divisor is 13.0 to keep the fraction for ceil: 14 rows give 2 pages, where integer
    // division would give 1. No rows give 0, and then no page count is printed.
    totalFolhas = std::ceil(linhas / 13.0);
    double folhasRestantes = totalFolhas;
    folha = 0;
    linha = f.linhaInicial;
    int naFolha = 0, transporteImpresso = 0;
    bool transportePendente = false;
    double transportado = 0;
    for (; !itens.eof(); itens.next()) {
        ++linha;
        // The carried total waits for the first row after the break and takes a line of its own
        // above it. A total of zero is not shown.
        if (transportePendente && transportado > 0) {
            p.Imp(linha, 10, "DE TRANSPORTE .....  " + mascara("###,##0.00", transportado));
            transporteImpresso = 1;
            transportePendente = false;
            ++linha;
        }
        ++naFolha;
        // Three kinds of row: with a product code, an ordinary item; without code and observation,
        // a description with its discount if above zero; otherwise an observation text.
        if (!itens.fieldByName("CODIGO_PRODUTO").isNull()) {
            itemLinha();
        } else if (itens.fieldByName("OBSERVACAO").isNull()) {
            p.Imp(linha, 12, textoItem("DESCRICAO_PRODUTO", 40));
            if (valorItem("VALOR_DESCONTO") > 0)
                p.Imp(linha, 120, direita("#,0.00;0", valorItem("VALOR_DESCONTO"), 10));
        } else {
            ImprimeLinhas(textoItem("OBSERVACAO"), linha, 2);
        }
        // Runs on over the whole return and is not reset at a break, so each page carries the sum
        // of all pages before it.
        transportado += valorItem("VALOR_TOTAL_PRODUTO");
        // The first page breaks after its 14th row; once a carried total has been printed, the
        // later ones break after their 13th, giving up one row to that line. So 27 rows break
        // after the 14th and the 27th, making 3 pages, which agrees with ceil(27 / 13).
        if (naFolha > 13 - transporteImpresso && linhas > 13) {
            transportePendente = true;
            ++linha;
            p.Imp(linha, 28, "A TRANSPORTAR....    " + mascara("##,###,##0.00", transportado));
            if (folhasRestantes != 0) {
                // folha goes up first because continuacao prints it. The old page is then
                // finished, the new one opened and headed, and only after that do the row position
                // and the count start over.
                ++folha;
                continuacao();
                p.Novapagina();
                cabecalho();
                linha = f.linhaQuebra;
                --folhasRestantes;
                naFolha = 0;
            }
        }
    }
}

// The order matters: numera settles the number that cabecalho prints, and itensComQuebra must
// finish first so that the totals land on the last page and totalFolhas is known.
void Continuacao::imprime()
{
    numera();
    cabecalho();
    itensComQuebra();

    p.Imp(f.totais1, 12, mascara(MOEDA, valor("BASE_ICMS")));
    p.Imp(f.totais1, 44, mascara(MOEDA, valor("IMPOSTO_ICMS")));
    p.Imp(f.totais1, 80, "0,00");
    p.Imp(f.totais1, 110, "0,00");
    p.Imp(f.totais1, 138, mascara(MOEDA, valor("TOTAL_PRODUTOS")));
    // The freight box always shows zero.
    p.Imp(f.totais2, 12, mascara(MOEDA, 0));
    p.Imp(f.totais2, 44, "0,00");
    p.Imp(f.totais2, 80, mascara(MOEDA, valor("DESPESAS_ACESSORIAS")));
    p.Imp(f.totais2, 110, mascara(MOEDA, valor("VALOR_TOTAL_IPI")));
    p.Imp(f.totais2, 138, mascara(MOEDA, valor("VALOR_TOTAL")));
    imp(f.transp1, f.razaoTransp, texto("RAZAO_SOCIAL_TRANSPORTADORA"));
    imp(f.transp1, f.tipoFrete, texto("TIPO_FRETE"));
    p.ImpF(f.transp1, f.placa, texto("PLACA_VEICULO"), {print::comp12});
    imp(f.transp1, 128, texto("CGC_TRANSPORTADORA"));
    imp(f.transp2, f.enderecoTransp, texto("ENDERECO_TRANSPORTADORA"));
    imp(f.transp2, f.cidadeTransp, texto("CIDADE_TRANSPORTADORA"));
    imp(f.transp2, f.ufTransp, texto("UF_TRANSPORTADORA"));
    imp(f.transp2, 128, texto("INSCRICAO_ESTADUAL_TRANSP"));
    imp(f.volumes, 12, texto("QUANTIDADE_VOLUMES"));
    imp(f.volumes, f.especieVolumes, texto("ESPECIE_VOLUMES"));
    imp(f.volumes, f.marca, "CRALVIN");
    imp(f.volumes, f.pesoBruto, Rotinas::PadLeftSpaces(mascara("#,##0.000", valor("PESO_BRUTO")), 9));
    imp(f.volumes, f.pesoLiquido, Rotinas::PadLeftSpaces(mascara("#,##0.000", valor("PESO_LIQUIDO")), 9));
    // Single-page returns show no page count. Here the last page names itself, as in "Folha 03 /
    // 03"; the earlier ones were labelled by continuacao.
    if (totalFolhas > 1) imp(f.contaFolhas, contaFolhas(totalFolhas));
    referencias(53, 57, 23);
    p.ImpF(f.canhoto.linha, f.canhoto.coluna, mascara("000000", nota), {print::expandido});
}

// Takes the form by reference so that a derived class keeps its own overrides, such as the numera
// of Dremvik. The page width comes from the layout.
void imprimeContinuacao(JanelaDevolucao* Owner, Continuacao& c)
{
    // Nothing is opened, printed or written unless the user confirms the dialog.
    if (!Owner->PrintDialog1.Execute()) return;
    c.executa({66, c.forma().colunas, print::Seis, print::S20cpp});
}

} // namespace devolucao

namespace {

// Pairs are row and column. Among the single numbers, linhaInicial, linhaQuebra, totais1, totais2,
// transp1, transp2 and volumes are rows and the rest columns. quimica starts from this layout, so
// a change here also moves every field it does not set itself.
FormaContinuacao cralvin()
{
    FormaContinuacao f;
    f.comentario = "/*PRG#6214*/";
    f.xx = {4, 123};
    f.numero = {4, 144};
    f.natureza = {9, 2};
    f.codigoNatureza = {9, 49};
    f.razao = {12, 2};
    f.cgc = {12, 104};
    f.emissao = {12, 148};
    f.endereco = {14, 4};
    f.bairro = {14, 90};
    f.cep = {14, 124};
    f.entrada = {14, 148};
    f.cidade = {16, 4};
    f.fone = {16, 66};
    f.uf = {16, 95};
    f.inscricao = {16, 106};
    f.codigo = 2;
    f.descricao = 12;
    f.peso = 55;
    f.cst = 75;
    f.unidade = 81;
    f.quantidade = 87;
    f.unitario = 100;
    f.total = 120;
    f.aliquota = 136;
    // The loop advances before printing, so the first item lands on row 20. After a break it
    // starts from 20, putting the carried total on row 21 and the next item on row 22.
    f.linhaInicial = 19;
    f.linhaQuebra = 20;
    f.legal = {36, 12};
    f.totais1 = 39;
    f.totais2 = 41;
    // Rows 44, 46 and 48 repeat transp1, transp2 and volumes as plain numbers, so moving one of
    // those blocks means editing this list as well.
    f.asteriscos = {{44, 2, "****************"}, {44, 98, "**"},       {44, 102, "********"},
                    {44, 128, "********"},       {46, 2, "****************"}, {46, 82, "****************"},
                    {46, 120, "***"},            {46, 128, "*********"},      {48, 12, "***"},
                    {48, 20, "*****"},           {48, 116, "*******"},        {48, 142, "*******"}};
    f.contaFolhas = {56, 2};
    f.canhotoContinua = {62, 144};
    f.transp1 = 44;
    f.razaoTransp = 2;
    f.tipoFrete = 98;
    f.placa = 102;
    f.transp2 = 46;
    f.enderecoTransp = 2;
    f.cidadeTransp = 82;
    f.ufTransp = 120;
    f.volumes = 48;
    f.especieVolumes = 20;
    f.marca = 50;
    f.pesoBruto = 96;
    f.pesoLiquido = 118;
    f.canhoto = {62, 144};
    return f;
}

FormaContinuacao quimica()
{
    FormaContinuacao f = cralvin();
    f.comentario.clear();
    // Switches three things together: the extra columns in the query, the two IPI values in each
    // item row, and the rate mask without a decimal.
    f.ipi = true;
    f.xx = {4, 108};
    f.natureza = {9, 5};
    f.codigoNatureza = {9, 50};
    f.razao = {12, 5};
    f.cgc = {12, 105};
    f.endereco = {14, 5};
    f.cidade = {16, 5};
    f.uf = {16, 96};
    f.codigo = 6;
    f.descricao = 22;
    // Zero drops the weight from the item rows, as the zeros in pesoBruto and pesoLiquido do at
    // the foot.
    f.peso = 0;
    f.cst = 67;
    f.unidade = 75;
    f.quantidade = 82;
    f.unitario = 97;
    f.total = 112;
    f.aliquota = 135;
    f.linhaQuebra = 19;
    f.legal = {37, 12};
    f.asteriscos = {{44, 4, "****************"}, {44, 100, "**"},       {44, 104, "********"},
                    {44, 128, "********"},       {46, 4, "****************"}, {46, 84, "****************"},
                    {46, 122, "***"},            {46, 128, "*********"},      {48, 12, "***"},
                    {48, 22, "*****"},           {48, 118, "*******"},        {48, 144, "*******"}};
    f.contaFolhas = {56, 3};
    f.canhotoContinua = {62, 142};
    f.razaoTransp = 4;
    f.tipoFrete = 100;
    f.placa = 104;
    f.enderecoTransp = 4;
    f.cidadeTransp = 84;
    f.ufTransp = 122;
    f.especieVolumes = 21;
    f.marca = 52;
    f.pesoBruto = 0;
    f.pesoLiquido = 0;
    f.canhoto = {62, 142};
    return f;
}

} // namespace

void Impressao_Nota_Devolucao_Cralvin(JanelaDevolucao* Owner, print::MatrixPrinter* RDprint)
{
    if (!Owner || !RDprint) throw rtl::Exception("Janela de devoluções ou impressora não informada.");
    if (empresaDaDevolucao(*Owner, "/*PRG#6214*/") == 6) {
        // This branch relies on abortaSilencioso not returning: if it did, control would go on to
        // the code below and start the ordinary form for the same return.
        Impressao_Nota_Devolucao_Cralvin_Quimica(Owner, RDprint);
        frame::abortaSilencioso();
    }
    static const FormaContinuacao f = cralvin();
    Continuacao c(*Owner, *RDprint, f);
    imprimeContinuacao(Owner, c);
}

void Impressao_Nota_Devolucao_Cralvin_Quimica(JanelaDevolucao* Owner, print::MatrixPrinter* RDprint)
{
    // Repeated here because this function can also be called directly, without passing through the
    // company test above.
    if (!Owner || !RDprint) throw rtl::Exception("Janela de devoluções ou impressora não informada.");
    static const FormaContinuacao f = quimica();
    Continuacao c(*Owner, *RDprint, f);
    imprimeContinuacao(Owner, c);
}

} // namespace printing
