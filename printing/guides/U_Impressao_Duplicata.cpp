// Duplicatas written as a printer-port text file: one block of 36 lines per title.
#include <array>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "framework/routines/Consulta.h"
#include "framework/routines/Texto.h"
#include "platform/print/Output.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Extenso.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"
#include "printing/guides/JanelaDuplicata.h"

namespace printing {

// janelaDe resolves the address to the billed-invoice window; the cast in pointer form then yields
// null, not std::bad_cast, for a window of another class, so the user gets a readable message.
JanelaDuplicata& janelaDuplicataDe(void* enderecoVariavel)
{
    auto* j = dynamic_cast<JanelaDuplicata*>(&janelaDe(enderecoVariavel));
    if (!j) throw rtl::Exception("A janela de notas faturadas não imprime duplicatas.");
    return *j;
}

namespace duplicata {

// Stored at once: the title printed stays marked when a later one fails.
void marcaImpressa(const data::Value& sequencialTituloReceber)
{
    // The condition on 'G' makes a repeat harmless: printing the same title again updates no row.
    U_KALDO::detail::semTransacao([&] {
        U_KALDO::detail::executa(
            {"update KALDO_FIN.TITULO_RECEBER set situacao_duplicata = 'I'",
             " where sequencial_titulo_receber = :p_sequencial_titulo_receber", "   and situacao_duplicata = 'G'"},
            {{"p_sequencial_titulo_receber", data::Value(data::valueAsFloat(sequencialTituloReceber))}});
    });
}

void extensoEmPartes(JanelaDuplicata& j, double valor, int tamanho, bool comAsteriscos)
{
    const std::string palavras = rtl::extenso(valor);
    // With asterisks the text has more than 135 characters, so pieces of up to 45 characters are
    // always full. Without them, the later pieces may be short or empty.
    j.extenso = comAsteriscos ? rtl::trim(palavras + " " + std::string(135, '*')) : palavras;
    // Three pieces cut at fixed places: with asterisks the words run on into them.
    j.texto1 = rtl::copy(j.extenso, 1, tamanho);
    // With tamanho 90 the pieces cover characters 1-90, 91-180 and 181-270. Words 100 characters
    // long leave 10 in texto2 and nothing in texto3; what lies beyond the third piece remains only
    // in j.extenso.
    j.texto2 = rtl::copy(j.extenso, tamanho + 1, tamanho);
    j.texto3 = rtl::copy(j.extenso, 2 * tamanho + 1, tamanho);
}

} // namespace duplicata

namespace {

// On ESC/P printers ESC SI selects condensed print and ESC DC2 cancels it. The layouts place text
// beyond column 90, which needs the narrow characters.
const char* const ESC_SI = "\x1B\x0F";
const char* const ESC_DC2 = "\x1B\x12";
// The printer-port name the duplicata file goes to.
const char* const PORTA = "PRN";

// n must not be negative: the conversion to size_t would turn it into a huge length.
std::string b(int n) { return std::string(size_t(n), ' '); }

// A null column becomes an empty text, so what follows it on the same line moves left: the layouts
// use gaps between fields, not fixed columns.
std::string texto(const data::Query& q, const char* campo)
{
    const auto& f = q.fieldByName(campo);
    return f.isNull() ? std::string() : f.asString();
}

// Null is tested before the conversion, so a missing date prints as nothing instead of a zero
// date.
std::string dataCurta(const data::Query& q, const char* campo)
{
    const auto& f = q.fieldByName(campo);
    return f.isNull() ? std::string() : rtl::dateToStr(f.asDateTime());
}

// Padded with zeros to six digits: 1234 becomes 001234, and a longer number is kept whole.
std::string nota(const data::Query& q) { return rtl::formatFloat("000000", q.fieldByName("nota_saida").asFloat()); }
std::string valor(const data::Query& q) { return rtl::formatFloat("###,###,##0.00", q.fieldByName("valor").asFloat()); }

// One block: line number to content; the others empty.
using Bloco = std::vector<std::pair<int, std::string>>;
using Layout = Bloco (*)(const JanelaDuplicata& j, const data::Query& q);

// Always writes 36 lines, whatever the layout fills, so the next title starts at the top of the
// next form. Line numbers count from 1; at() throws for 0 or 37, and a number given twice keeps
// its last content.
void escreveBloco(print::PortTextFile& f, const Bloco& bloco)
{
    std::array<std::string, 36> linhas;
    linhas[0] = ESC_SI;
    for (const auto& [n, conteudo] : bloco) linhas.at(size_t(n - 1)) = conteudo;
    for (const auto& l : linhas) f.writeLine(l);
}

// The text is rebuilt from the window's base text at each call, so the added conditions never pile
// up. That base must end inside its WHERE clause for the "and" to fit, and key 0 of CLAUSULA_IN
// must already hold the invoices.
void abreDuplicatas(JanelaDuplicata& j)
{
    auto& q = j.Q_Impressao_Duplicata;
    q.close();
    q.sql.clear();
    q.sql.setText(j.sql_impressao_duplicata);
    q.sql.add("and nf.sequencial_nota_saida in ( SELECT NUMERO FROM KALDO.CLAUSULA_IN WHERE CHAVE = 0) ");
    q.sql.add("order by nf.nota_saida");
    q.open();
}

// Invoices of carcass traders have no titles: their instalments are printed instead.
void abreComInstalmentos(JanelaDuplicata& j)
{
    abreDuplicatas(j);
    // One title among the selected invoices is enough to end here; instalments are considered only
    // when the selection is empty.
    if (!j.Q_Impressao_Duplicata.isEmpty()) return;
    auto& z = j.Q_VerificaZazadari;
    z.close();
    // The check depends on the current row of Q_Nota_Fiscal, which supplies the
    // SEQUENCIAL_ROMANEIO.
    z.paramByName("SEQUENCIAL_ROMANEIO").setValue(j.Q_Nota_Fiscal.fieldValue("SEQUENCIAL_ROMANEIO"));
    z.open();
    if (z.fieldByName("QUANTIDADE").asFloat() > 0) {
        // abreDuplicatas reads the window's base text, so that is what gets replaced before the
        // second call. The new text also ends inside a WHERE clause and names the invoice "nf", as
        // the added lines require. It gives one row per instalment: an invoice of 1000.00 in three
        // instalments yields three rows of 333.33.
        j.sql_impressao_duplicata = j.Q_DuplicataSemTitulo.sql.text();
        abreDuplicatas(j);
    }
}

// Writes the file, hands it to the port and only then marks the titles printed. The file
// is opened before the query, or after it when `consultaAntes`.
void imprimeArquivo(JanelaDuplicata& j, void (*abre)(JanelaDuplicata&), Layout layout, bool marca,
                    bool consultaAntes = false)
{
    // Querying first means that a failing query leaves the file unopened.
    if (consultaAntes) abre(j);
    auto& q = j.Q_Impressao_Duplicata;
    std::vector<data::Value> titulos;
    // The relative name is resolved against the current directory at this moment, so the path
    // handed to the port later is a full one.
    print::PortTextFile f(std::filesystem::absolute("Dup.txt").string());
    if (!consultaAntes) abre(j);
    for (q.first(); !q.eof(); q.next()) {
        // Has to come before the layout, which reads texto1 to texto3 from the window; they are
        // overwritten for each title.
        duplicata::extensoEmPartes(j, q.fieldByName("valor").asFloat(), 90, false);
        escreveBloco(f, layout(j, q));
        // Instalments without a title have nothing to mark.
        const data::Field* t = q.findField("sequencial_titulo_receber");
        // Only collected here, since nothing has reached the port yet. A missing column, a null
        // and a zero number are all skipped.
        if (marca && t && !t->isNull() && t->asFloat() > 0) titulos.push_back(t->value());
    }
    // Sent once, after the last block, to take the printer out of condensed print; the command
    // that selects it is repeated in each block.
    f.writeLine(ESC_DC2);
    // Closed before sending, because the port routine gets only the path and must find the
    // complete content on disk.
    f.close();
    print::sendFileToPort(f.path(), PORTA);
    // If sending throws, this loop isn't reached and the titles keep their state.
    for (const auto& t : titulos) duplicata::marcaImpressa(t);
}

std::string maiusculas(const std::string& s) { return rtl::upper(s); }

Bloco drubix(const JanelaDuplicata& j, const data::Query& q)
{
    return {
        {6, b(90) + dataCurta(q, "data_emissao")},
        {10, b(38) + nota(q) + b(17) + valor(q) + b(17) + texto(q, "numero_titulo") + b(9) +
                 dataCurta(q, "data_vencimento")},
        {17, b(47) + texto(q, "razao_social")},
        {18, b(47) + texto(q, "endereco")},
        {19, b(47) + Rotinas::RemoveEspacos(texto(q, "descricao")) + b(54) + texto(q, "uf")},
        {20, b(47) + texto(q, "descricao") + " - " + texto(q, "uf") + b(43) + texto(q, "cep")},
        {21, b(47) + texto(q, "endereco")},
        {22, b(47) + texto(q, "cgc") + b(43) + texto(q, "inscricao_estadual")},
        {25, b(47) + maiusculas(j.texto1)},
        {26, b(47) + maiusculas(j.texto2)},
        {27, b(47) + maiusculas(j.texto3)},
    };
}

Bloco wendal(const JanelaDuplicata& j, const data::Query& q)
{
    return {
        {8, b(90) + dataCurta(q, "data_emissao")},
        {11, b(38) + nota(q) + b(17) + valor(q) + b(17) + texto(q, "numero_titulo") + b(9) +
                 dataCurta(q, "data_vencimento")},
        {16, b(47) + texto(q, "razao_social")},
        {17, b(47) + texto(q, "endereco")},
        {18, b(47) + Rotinas::RemoveEspacos(texto(q, "descricao")) + b(11) + texto(q, "uf") + b(8) + texto(q, "cep")},
        {19, b(47) + texto(q, "descricao") + " - " + texto(q, "uf")},
        {20, b(47) + texto(q, "cgc") + b(43) + texto(q, "inscricao_estadual")},
        {22, b(47) + maiusculas(j.texto1)},
        {23, b(47) + maiusculas(j.texto2)},
        {24, b(47) + maiusculas(j.texto3)},
    };
}

// Titles of collection kind 'CA' and, for invoices without titles, one row per
// instalment of their payment condition, of the invoices under key 0.
void abrePastrune(JanelaDuplicata& j)
{
    // Serves only to assemble the text; it is never opened. Inside this function its name hides
    // the texto function above.
    data::Query texto("Data_base");
    texto.sql = {
        "SELECT * FROM (",
        "SELECT 'titulo' tipo, tit.sequencial_titulo_receber, tit.data_emissao, tit.numero_titulo,",
        "       DECODE(c.impressao_vencimento_fat, 'O', tit.data_vencimento_original, tit.data_vencimento)"
        " data_vencimento,",
        "       tit.desconto, tit.valor, TO_CHAR(tit.data_desconto, 'DD/MM/YYYY') data_desconto,",
        "       nf.sequencial_nota_saida, nf.nota_saida, cli.razao_social, cli.endereco || ' ' || cli.numero endereco,",
        "       cli.cep, cli.cgc, cli.inscricao_estadual, cid.descricao, cli.bairro, cid.uf",
        "  FROM KALDO_FIN.RELACIONAMENTO_TITULO_RECEBER r, KALDO_FIN.TITULO_RECEBER tit, KALDO_MAT.NOTA_SAIDA nf,",
        "       KALDO_FIN.CLIENTE cli, KALDO_FIN.CIDADE cid, KALDO_FIN.ESPECIE_COBRANCA e, KALDO.CONFIG_KALDO c",
        " WHERE tit.sequencial_titulo_receber = r.sequencial_titulo_receber",
        "   AND NVL(r.sequencial_nota_saida, nf.sequencial_nota_saida) = nf.sequencial_nota_saida",
        "   AND NVL(r.sequencial_pedido, 0) = NVL(nf.sequencial_pedido, 0)",
        "   AND tit.id_especie_cobranca = e.id_especie_cobranca",
        "   AND cli.codigo_cliente = nf.codigo_cliente",
        "   AND cid.codigo = cli.codigo_cidade",
        "   AND e.tipo = 'CA'",
        "UNION ALL",
        "SELECT 'nota_fiscal' tipo, 0 sequencial_titulo_receber, nf.data_emissao, TO_CHAR(nf.nota_saida) numero_titulo,",
        "       nf.data_emissao + pc.quantidade_dias data_vencimento, nf.desconto, nf.valor_total valor, NULL data_desconto,",
        "       nf.sequencial_nota_saida, nf.nota_saida, cli.razao_social, cli.endereco, cli.cep, cli.cgc,",
        "       cli.inscricao_estadual, cli.cidade descricao, cli.bairro, cli.uf",
        "  FROM KALDO_MAT.NOTA_SAIDA nf",
        "  JOIN KALDO_FIN.CLIENTE cli ON cli.codigo_cliente = nf.codigo_cliente",
        "  LEFT JOIN KALDO_FIN.CIDADE cid ON cid.codigo = cli.codigo_cidade",
        "  JOIN KALDO_VEN.PEDIDO p ON p.sequencial_pedido = nf.sequencial_pedido",
        "  JOIN KALDO_VEN.CONDICAO_PAGAMENTO c ON c.sequencial_condicao_pagamento = p.sequencial_condicao_pagamento",
        "  JOIN KALDO_VEN.PARCELA_CONDICAO pc ON pc.sequencial_condicao_pagamento = c.sequencial_condicao_pagamento",
        " WHERE NOT EXISTS (SELECT 1 FROM KALDO_FIN.RELACIONAMENTO_TITULO_RECEBER r",
        "                    WHERE NVL(r.sequencial_nota_saida, nf.sequencial_nota_saida) = nf.sequencial_nota_saida",
        "                      AND r.sequencial_pedido = nf.sequencial_pedido)",
        ") WHERE sequencial_nota_saida IN (SELECT NUMERO FROM KALDO.CLAUSULA_IN WHERE CHAVE = 0)",
        // the instalments of one invoice in their own order, the same on every engine
        " ORDER BY nota_saida, data_vencimento, numero_titulo",
    };
    // The statement is complete, so it replaces the query's text directly, without the window's
    // base text or added conditions. Its invoice filter stands outside the union and applies to
    // both halves, whose columns must stay in the same order because UNION ALL pairs them by
    // position.
    auto& q = j.Q_Impressao_Duplicata;
    q.close();
    q.sql.clear();
    q.sql.setText(texto.sql.text());
    q.open();
}

// The text followed by blanks up to the width, then cut to it.
std::string AjustaTamanho(const std::string& texto, int largura)
{
    // Padding handles short texts and the cut long ones, so a field that follows starts at a fixed
    // column.
    return rtl::copy(rtl::padRight(texto, largura), 1, largura);
}

Bloco pastrune(const JanelaDuplicata& j, const data::Query& q)
{
    return {
        {7, b(98) + dataCurta(q, "data_emissao")},
        {11, b(35) + nota(q) + b(17) + valor(q) + b(17) + texto(q, "numero_titulo") + b(13) +
                 dataCurta(q, "data_vencimento")},
        {16, b(39) + texto(q, "razao_social")},
        {17, b(39) + AjustaTamanho(Rotinas::RemoveEspacos(texto(q, "endereco")), 66) + Rotinas::Espacos(10) +
                 texto(q, "BAIRRO")},
        {18, b(39) + AjustaTamanho(Rotinas::RemoveEspacos(texto(q, "descricao")), 62) + b(3) + texto(q, "uf") + b(8) +
                 texto(q, "cep")},
        {19, b(39) + texto(q, "descricao") + " - " + texto(q, "uf")},
        {20, b(39) + texto(q, "cgc") + b(44) + texto(q, "inscricao_estadual")},
        {22, b(39) + maiusculas(j.texto1)},
        {23, b(39) + maiusculas(j.texto2)},
        {24, b(39) + maiusculas(j.texto3)},
    };
}

} // namespace

// Opens the query before the file and marks no title as printed, unlike Drubix and Wendal.
void Impressao_Duplicata_Pastrune(void* F_Nota_Faturada)
{
    imprimeArquivo(janelaDuplicataDe(F_Nota_Faturada), abrePastrune, pastrune, false, true);
}

// Opens the file first, falls back to instalments when there are no titles, and marks the titles
// it printed.
void Impressao_Duplicata_Drubix(void* F_Nota_Faturada)
{
    imprimeArquivo(janelaDuplicataDe(F_Nota_Faturada), abreComInstalmentos, drubix, true);
}

// Takes the same path as Drubix; only the layout differs.
void Impressao_Duplicata_Wendal(void* F_Nota_Faturada)
{
    imprimeArquivo(janelaDuplicataDe(F_Nota_Faturada), abreComInstalmentos, wendal, true);
}

} // namespace printing
