// Mivrel return invoices: 66 x 140 form at 12 cpi, the plant's own numbering, the returned
// invoices and the ICMS-group notes inside the item block, further sheets with carried
// totals, the packaging declaration.
#include <map>
#include <set>
#include <string>

#include "framework/routines/Consulta.h"
#include "framework/routines/Sessao.h"
#include "framework/routines/SqlTexto.h"
#include "framework/routines/Texto.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"
#include "printing/invoices/U_ImpressaoNotaSaida.h"
#include "printing/returninvoices/U_Impressao_Nota_Devolucao.h"

namespace printing {

namespace {

using namespace devolucao;

// SQL comment that marks this job's statements. The base receives it through the constructor, and
// proximoNumero and textosMarca use it too. Several statements below carry the same text typed out
// in full, so a change here has to be repeated in them.
const char* const PRG = "/*PRG #6470*/";
const char* const MOEDA = "###,###,##0.00";
// Fills in the hooks that Devolucoes calls for a job. For each return, imprime takes a number,
// collects the returned invoices, estimates the sheets, and then runs cabecalho, corpo and
// fechamento in that order. The current row of principal, the number in nota and the print
// position in linha are shared with the base. One object serves the whole job, so whatever belongs
// to a single return (referencias, endereco, folhas) is reset or reassigned before it is used,
// while numerados keeps growing because marca looks returns up in it.
class Mivrel : public Devolucoes {
public:
    Mivrel(JanelaDevolucao& w, print::MatrixPrinter& p) : Devolucoes(w, p, PRG) {}

protected:
    bool propriedadeDaJanela() const override { return false; }
    bool razaoDoCliente() const override { return true; }
    bool cgcDoCadastro() const override { return true; }
    bool jobAposPrincipal() const override { return true; }
    std::string ordemPrincipal() const override { return "ORDER BY NOTA_ENTRADA.NOTA_ENTRADA  "; }
    bool deveMarcar() const override { return texto("SITUACAO_DEVOLUCAO") != "I"; }
    ColunasPrincipal colunasPrincipal() const override { return {.substituicao = false, .soCadastro = true}; }

    // The comment goes after each UPDATE of the block.
    TextosMarca textosMarca() const override
    {
        const std::string contador = AVANCA_CONTADOR;
        return {"BEGIN", "  UPDATE " + std::string(PRG) + " KALDO_VEN.DEVOLUCAO_CLIENTE",
                "  UPDATE " + std::string(PRG) + contador.substr(std::string("UPDATE").size())};
    }

    // A cancelled set-up ends the job before any return is read.
    void abreJob() override
    {
        p.Abrir();
        // The job is already open when the set-up is asked for, so a cancel has to close it before
        // aborting.
        if (!p.Setup()) {
            p.Fechar();
            frame::abortaSilencioso();
        }
        p.OpcoesPreview.BotaoImprimir = print::Ativo;
    }

    // The returned items with their outgoing-invoice line; tax data and classification of the
    // material's unit product (its unit, one to a box).
    static std::vector<std::string> juncoes(bool linha)
    {
        // Both halves of the item query that read returned items share these joins, so they see
        // the same set of items. The joins are inner except the one to the fiscal classification:
        // an item without a classification stays, while one whose ICMS group has no row for the
        // client's region and the invoice's order category drops out of the item rows and the
        // notes alike.
        std::vector<std::string> j = {
            "  FROM KALDO_VEN.DEVOLUCAO_CLIENTE_ITEM DEVOLUCAO_CLIENTE_ITEM",
            "  JOIN KALDO_VEN.DEVOLUCAO_CLIENTE_NOTA DCN",
            "    ON DCN.ID_DEVOLUCAO_CLIENTE_NOTA = DEVOLUCAO_CLIENTE_ITEM.ID_DEVOLUCAO_CLIENTE_NOTA",
            "  JOIN KALDO_VEN.PRODUTO PRODUTO ON PRODUTO.SEQUENCIAL_PRODUTO = DEVOLUCAO_CLIENTE_ITEM.SEQUENCIAL_PRODUTO",
            "  JOIN KALDO_VEN.ITEM_SAIDA_PRODUTO ITEM_SAIDA_PRODUTO",
            "    ON ITEM_SAIDA_PRODUTO.SEQUENCIAL_NOTA_SAIDA = DCN.SEQUENCIAL_NOTA_SAIDA",
            "   AND ITEM_SAIDA_PRODUTO.SEQUENCIAL_PRODUTO = DEVOLUCAO_CLIENTE_ITEM.SEQUENCIAL_PRODUTO",
            "  JOIN KALDO_MAT.MATERIAL MATERIAL ON MATERIAL.CODIGO_MATERIAL = PRODUTO.CODIGO_MATERIAL",
            "  JOIN KALDO_VEN.PRODUTO PRODUTO_P ON PRODUTO_P.CODIGO_MATERIAL = MATERIAL.CODIGO_MATERIAL",
            "   AND PRODUTO_P.CODIGO_UNIDADE_MEDIDA = MATERIAL.CODIGO_UNIDADE_MEDIDA",
            "   AND PRODUTO_P.QUANTIDADE_CAIXA                       = 1 ",
            "  JOIN KALDO_MAT.FAMILIA FAMILIA ON FAMILIA.CODIGO_FAMILIA = MATERIAL.CODIGO_FAMILIA",
            "  JOIN KALDO_MAT.GRUPO GRUPO ON GRUPO.CODIGO_FAMILIA = FAMILIA.CODIGO_FAMILIA",
            "   AND GRUPO.CODIGO_GRUPO = MATERIAL.CODIGO_GRUPO",
            "  LEFT JOIN KALDO_FIS.CLASSIFICACAO_FISCAL CF ON CF.ID_CLASSIFICACAO_FISCAL = PRODUTO_P.ID_CLASSIFICACAO_FISCAL",
            "  JOIN KALDO_MAT.NOTA_SAIDA NOTA_SAIDA",
            "    ON NOTA_SAIDA.SEQUENCIAL_NOTA_SAIDA = ITEM_SAIDA_PRODUTO.SEQUENCIAL_NOTA_SAIDA",
            "  JOIN KALDO_FIN.CLIENTE CLIENTE ON CLIENTE.CODIGO_CLIENTE = NOTA_SAIDA.CODIGO_CLIENTE",
            "  JOIN KALDO_MAT.ESTADO ESTADO ON ESTADO.UF = CLIENTE.UF",
            "  JOIN KALDO_VEN.GRUPO_ICMS GRUPO_ICMS ON GRUPO_ICMS.SEQUENCIAL_GRUPO_ICMS = PRODUTO_P.SEQUENCIAL_GRUPO_ICMS",
            "  JOIN KALDO_VEN.ITEM_GRUPO_ICMS ITEM_GRUPO_ICMS",
            "    ON ITEM_GRUPO_ICMS.SEQUENCIAL_GRUPO_ICMS = GRUPO_ICMS.SEQUENCIAL_GRUPO_ICMS",
            "   AND ITEM_GRUPO_ICMS.DESTINO = ESTADO.CODIGO_REGIAO_UF",
            "   AND ITEM_GRUPO_ICMS.SEQUENCIAL_CATEGORIA_PEDIDO = NOTA_SAIDA.SEQUENCIAL_CATEGORIA_PEDIDO",
        };
        // Needed for the item rows alone, whose description ends with LINHA.DESCRICAO; the notes
        // select no column of that table.
        if (linha) j.push_back("  JOIN KALDO_VEN.LINHA LINHA ON LINHA.SEQUENCIAL_LINHA = PRODUTO.SEQUENCIAL_LINHA");
        // The WHERE comes last so that a caller can append further AND conditions, as montaItens
        // does for the notes.
        j.push_back(" WHERE DCN.ID_DEVOLUCAO_CLIENTE = :ID_DEVOLUCAO_CLIENTE");
        return j;
    }

    // Item rows, the ICMS-group notes and the returned invoices' text (bound, :referencias).
    void montaItens(data::Query& q) override
    {
        // UNION ALL matches columns by position, so the three selects must keep the same thirteen
        // columns in the same order, and the names come from the first one. OBSERVACAO is null in
        // the item rows and filled in the note rows; corpo tells the two kinds apart by that
        // alone. The CAST gives the null a character type that the texts of the other selects can
        // share.
        std::vector<std::string> sql = {
            "SELECT DEVOLUCAO_CLIENTE_ITEM.QUANTIDADE, DEVOLUCAO_CLIENTE_ITEM.VALOR_UNITARIO,",
            "       DEVOLUCAO_CLIENTE_ITEM.QUANTIDADE * DEVOLUCAO_CLIENTE_ITEM.VALOR_UNITARIO VALOR_TOTAL_PRODUTO,",
            "       PRODUTO.CODIGO_PRODUTO, SUBSTR(PRODUTO.DESCRICAO_FATURAMENTO,1,25) ||'/'|| SUBSTR(LINHA.DESCRICAO,1,20) DESCRICAO_PRODUTO,",
            "       PRODUTO.CODIGO_UNIDADE_MEDIDA, PRODUTO.ALIQUOTA_IPI,",
            "       SUBSTR(PRODUTO.OBSERVACAO ||",
            "              DECODE(KALDO_VEN.PKG_DEVOLUCAO_CLIENTE_ITEM.NUMERO_LOTE(DEVOLUCAO_CLIENTE_ITEM.ID_DEVOLUCAO_CLIENTE_ITEM),",
            "                     NULL, NULL, '     Lotes: ' ||",
            "                     KALDO_VEN.PKG_DEVOLUCAO_CLIENTE_ITEM.NUMERO_LOTE(DEVOLUCAO_CLIENTE_ITEM.ID_DEVOLUCAO_CLIENTE_ITEM)),",
            "              1, 85) OBSERVACAO_PRODUTO, CF.CODIGO_CLASSIFICACAO,",
            "       ITEM_GRUPO_ICMS.CODIGO_SITUACAO_TRIBUTARIA, ITEM_GRUPO_ICMS.ALIQUOTA ALIQUOTA_ICMS,",
            "       NOTA_SAIDA.NOTA_SAIDA, CAST(NULL AS VARCHAR2(2000)) OBSERVACAO "};
        for (const std::string& l : juncoes(true)) sql.push_back(l);
        sql.push_back("UNION ALL ");
        // DISTINCT prints a note once however many items lead to it: three items of one ICMS group
        // give a single row. The zeros and nulls only fill the places of the item columns.
        sql.push_back("SELECT DISTINCT 0 QUANTIDADE, 0, 0, NULL, NULL, NULL, 0, NULL, NULL, NULL, 0, 0,");
        sql.push_back("       ITEM_GRUPO_ICMS.OBSERVACAO ");
        for (const std::string& l : juncoes(false)) sql.push_back(l);
        // A null note would look like an item row to corpo and print as an item of zero value.
        sql.push_back("   AND ITEM_GRUPO_ICMS.OBSERVACAO                       IS NOT NULL ");
        sql.push_back("UNION ALL ");
        // One extra row carries the list of returned invoices, so corpo lays it out, counts its
        // lines and breaks sheets with it like any other note.
        sql.push_back("SELECT 0 QUANTIDADE, 0, 0, NULL, NULL, NULL, 0, NULL, NULL, NULL, 0, 0, :referencias");
        sql.push_back("  FROM DUAL ");
        q.sql = sql;
    }

    void marca(const data::Value& id, const data::Value& empresa, double numero) override
    {
        // The base's marking runs only for returns that numera entered in numerados. The block
        // below runs in either case, so a return that took no number here still gets its status
        // and the document number on its lot entries.
        if (numerados.count(data::valueAsString(id))) Devolucoes::marca(id, empresa, numero);
        // The number is written as plain digits, 1234 as "1234", because it goes into the
        // documento column as text. The loop reaches the account entries from the lots of the
        // return's items, and a return without lots simply updates none.
        numerador.grava(
            {numero, empresa},
            {"BEGIN",
             " UPDATE /*PRG #6470*/ kaldo_ven.devolucao_cliente SET situacao = 'I'",
             "  WHERE id_devolucao_cliente = :id_devolucao_cliente;",
             " FOR R IN (SELECT L.SEQUENCIAL_CONTA_CORRENTE FROM KALDO_VEN.DEVOLUCAO_CLIENTE_ITEM_LOTE L,",
             "                  KALDO_VEN.DEVOLUCAO_CLIENTE_ITEM I, KALDO_VEN.DEVOLUCAO_CLIENTE_NOTA N",
             "            WHERE L.ID_DEVOLUCAO_CLIENTE_ITEM = I.ID_DEVOLUCAO_CLIENTE_ITEM",
             "              AND I.ID_DEVOLUCAO_CLIENTE_NOTA = N.ID_DEVOLUCAO_CLIENTE_NOTA",
             "              AND N.ID_DEVOLUCAO_CLIENTE = :id_devolucao_cliente) LOOP",
             "   UPDATE kaldo_ven.conta_corrente_produto SET documento = :nota",
             "    WHERE seq_conta_corrente = R.SEQUENCIAL_CONTA_CORRENTE;",
             " END LOOP;",
             "END;"},
            {{"id_devolucao_cliente", id}, {"nota", data::Value(rtl::formatFloat("0", numero))}});
    }

    void imprime() override
    {
        // The number comes first because the foot of the form prints it, on the last sheet from
        // nota.
        numera();
        referencias.clear();
        // The query object is reused for every return, so it is closed before its text and
        // parameter are set again.
        referidas.close();
        referidas.sql = {" SELECT /*PRG #6470*/ NS.NOTA_SAIDA, NS.DATA_EMISSAO, NS.ID_PROPRIEDADE_RURAL ",
                         " FROM KALDO_MAT.NOTA_SAIDA NS, ", " KALDO_VEN.DEVOLUCAO_CLIENTE_NOTA DCN ",
                         " WHERE DCN.ID_DEVOLUCAO_CLIENTE = :ID_DEVOLUCAO_CLIENTE ",
                         " AND NS.SEQUENCIAL_NOTA_SAIDA = DCN.SEQUENCIAL_NOTA_SAIDA ", " ORDER BY NS.NOTA_SAIDA "};
        referidas.paramByName("ID_DEVOLUCAO_CLIENTE").setValue(principal.fieldValue("ID_DEVOLUCAO_CLIENTE"));
        referidas.open();
        // Reads the first row of referidas, so it has to follow the open. The loop after it goes
        // back to the first row and does not depend on where this leaves the cursor.
        propriedadeReferida();
        // Invoices 101 and 102 give "DEVOLUCAO REFERENTE NF(s): 101/102". The ORDER BY above
        // decides the sequence, and the empty string tells the first round from the later ones.
        for (referidas.first(); !referidas.eof(); referidas.next())
            referencias += (referencias.empty() ? "DEVOLUCAO REFERENTE NF(s): " : "/") +
                           referidas.fieldByName("NOTA_SAIDA").asString();
        // Any person type other than J, an empty one included, is formatted as F.
        documento = frame::documentoCliente(texto("TIPO_PESSOA") == "J" ? "J" : "F", texto("CGC_CLIENTE"));
        // The list is part of the item query itself, so it must be complete and bound before
        // abreItens; with no invoice found the parameter is null.
        itens.close();
        itens.paramByName("referencias").setValue(referencias.empty() ? data::Value() : data::Value(referencias));
        abreItens();
        // A first pass over the items estimates the printed lines, because corpo has to know
        // beforehand whether another sheet follows. Each row counts one line, and a product note
        // adds one up to 30 characters and two above that.
        int linhasEstimadas = 0;
        for (itens.first(); !itens.eof(); itens.next()) {
            ++linhasEstimadas;
            if (!itens.fieldByName("OBSERVACAO_PRODUTO").isNull())
                linhasEstimadas += rtl::length(textoItem("OBSERVACAO_PRODUTO")) <= 30 ? 1 : 2;
        }
        // Rounds up to sheets of 15 lines: 15 lines give 29 / 15 = 1 sheet, 16 give 30 / 15 = 2.
        folhas = (linhasEstimadas + 14) / 15;
        cabecalho();
        corpo();
        fechamento();
    }

private:
    // The rural property of the return's first referenced invoice; its address replaces the
    // client's in the header.
    void propriedadeReferida()
    {
        // Emptied before the early returns below, since an empty map is what makes endereco_ fall
        // back to the client; otherwise the previous return's property would print here.
        endereco.clear();
        referidas.first();
        if (referidas.eof() || referidas.fieldByName("ID_PROPRIEDADE_RURAL").isNull()) return;
        // Missing columns come back as "0" and the district as a blank, so the form shows those in
        // their boxes. The name leads the address: a property named SANTA RITA without an address
        // gives "SANTA RITA-0".
        auto q = U_KALDO::detail::abre(
            {"select /*PRG #6470*/ nome ||'-'|| nvl(endereco,'0') endereco, ' ' bairro, nvl(cidade,'0') cidade,",
             " nvl(cep,'0') cep, nvl(uf,'0') uf, nvl(inscricao_estadual,'0') inscricao_produtor ",
             " from kaldo_agr.propriedade_rural", " where id_propriedade_rural  = :propriedade"},
            {{"propriedade", referidas.fieldValue("ID_PROPRIEDADE_RURAL")}});
        if (q->isEmpty()) return;
        // These keys must match the names cabecalho passes to endereco_, whose at() throws on a
        // key that is not in the map.
        for (const char* c : {"endereco", "bairro", "cidade", "cep", "uf", "inscricao_produtor"})
            endereco[c] = q->fieldByName(c).asString();
    }
    // The property's value when the return has one, else the client's column.
    std::string endereco_(const char* propriedade, const char* cliente) const
    {
        // The choice is made for the whole address, not box by box: once a property was found, its
        // "0" prints even where the client has a value.
        if (endereco.empty()) return texto(cliente);
        return endereco.at(propriedade);
    }

    void numera()
    {
        data::Value controla = U_KALDO::ConfigValue("controla_formulario");
        if (controla.isNull() || data::valueAsFloat(controla) != 0 || texto("SITUACAO_DEVOLUCAO") == "I" ||
            texto("TIPO_NOTA") == "T")
            return;
        nota = proximoNumero(PRG, true);
        // The entry invoice printed or cancelled keeps the return unnumbered.
        std::string situacao = texto("SITUACAO");
        // At this point nota already holds the new number and will print; the set only decides
        // whether marca also runs the base's marking.
        if (situacao != "I" && situacao != "C") numerados.insert(texto("ID_DEVOLUCAO_CLIENTE"));
    }

    void cabecalho()
    {
        // Runs once from imprime and again after every page change in corpo, so each sheet carries
        // the full header. It prints at fixed lines and leaves linha alone; corpo sets that
        // itself.
        p.Imp(2, 75, "XX");
        p.Imp(7, 2, texto("DESCRICAO_NATUREZA_OPERACAO", 25));
        p.Imp(7, 34, texto("CODIGO_NATUREZA_OPERACAO"));
        p.Imp(10, 2, texto("RAZAO_SOCIAL_CLIENTE"));
        p.Imp(10, 64, documento);
        p.Imp(10, 87, frame::data(principal, "DATA_EMISSAO"));
        p.Imp(12, 2, endereco_("endereco", "ENDERECO_CLIENTE"));
        p.Imp(12, 48, endereco_("bairro", "BAIRRO_CLIENTE"));
        p.Imp(12, 73, endereco_("cep", "CEP_CLIENTE"));
        // Ten characters keep the day, month and four-digit year and drop whatever follows them.
        p.Imp(12, 87, rtl::copy(frame::data(principal, "DATA_ENTRADA"), 1, 10));
        p.Imp(14, 2, endereco_("cidade", "CIDADE_CLIENTE"));
        p.Imp(14, 60, endereco_("uf", "UF_CLIENTE"));
        p.Imp(14, 64, endereco_("inscricao_produtor", "INSCRICAO_ESTADUAL_CLIENTE"));
    }

    void anula()
    {
        // Closes a sheet that is followed by another. fechamento fills the totals on the last
        // sheet only, so the earlier ones get their boxes voided here, together with the register
        // text and the number.
        frame::anulaCaixasMivrel(p, 3);
        p.Imp(40, 78, frame::REGISTRO_MIVREL);
        p.Imp(63, 5, numero());
    }

    // A text of up to 55 characters on one line, else characters 1-55 and 56-100 on two.
    int pedacos(int linhaTexto, int coluna, const std::string& t)
    {
        // Returns the number of lines used so that the caller can move linha and its line count. A
        // text of 80 characters prints 55 and 25 and returns 2; anything beyond character 100 is
        // not printed.
        p.ImpF(linhaTexto, coluna, rtl::copy(t, 1, 55), {print::comp17});
        if (rtl::length(t) <= 55) return 1;
        p.ImpF(linhaTexto + 1, coluna, rtl::copy(t, 56, 45), {print::comp17});
        return 2;
    }

    void corpo()
    {
        linha = 21;
        // naFolha counts the lines used on the current sheet. transportou becomes 1 with the first
        // carried-total line and stays so, as every later sheet starts with such a line. total is
        // never reset: it accumulates over all sheets.
        int naFolha = 0, transportou = 0;
        bool continua = false;
        double total = 0;
        for (itens.first(); !itens.eof(); itens.next()) {
            ++linha;
            if (continua && total != 0) {
                p.Imp(linha, 1, "DE TRANSPORTE .....  " + mascara(MOEDA, total));
                transportou = 1;
                continua = false;
                ++linha;
            }
            if (itens.fieldByName("OBSERVACAO").isNull()) {
                ++naFolha;
                const auto& aliquota = itens.fieldByName("ALIQUOTA_ICMS");
                p.Imp(linha, 2, textoItem("CODIGO_PRODUTO"));
                p.Imp(linha, 8, textoItem("DESCRICAO_PRODUTO", 39));
                p.Imp(linha, 48, textoItem("CODIGO_SITUACAO_TRIBUTARIA"));
                // The unit goes over the blanks in front of the quantity.
                p.Imp(linha, 53, Rotinas::PadLeftSpaces(mascara("##0.000#", valorItem("QUANTIDADE")), 10));
                p.Imp(linha, 53, textoItem("CODIGO_UNIDADE_MEDIDA"));
                p.Imp(linha, 65, Rotinas::PadLeftSpaces(mascara(MOEDA, valorItem("VALOR_UNITARIO")), 10));
                p.Imp(linha, 79, Rotinas::PadLeftSpaces(mascara(MOEDA, valorItem("VALOR_TOTAL_PRODUTO")), 11));
                p.Imp(linha, 94, aliquota.isNull() ? mascara("###%", 0) : mascara("0%", aliquota.asFloat()));
                // The product note starts on the line below its item. Moving linha by the lines
                // used keeps the next row clear of it: an item on 25 with a two-line note leaves
                // linha at 27, and the next row prints on 28.
                if (!itens.fieldByName("OBSERVACAO_PRODUTO").isNull()) {
                    int n = pedacos(linha + 1, 8, U_KALDO::TextoEmLinhaUnica(textoItem("OBSERVACAO_PRODUTO")));
                    linha += n;
                    naFolha += n;
                }
                total += valorItem("VALOR_TOTAL_PRODUTO");
            } else {
                // A note prints one line below linha, and linha then moves one less than the lines
                // used, because the next round adds one. With linha at 25, a two-line note fills
                // 26 and 27, linha becomes 26, and the next note starts on 28. The gap also leaves
                // a blank line between the last item and the first note.
                int n = pedacos(linha + 1, 2, U_KALDO::TextoEmLinhaUnica(textoItem("OBSERVACAO")));
                linha += n - 1;
                naFolha += n;
            }
            // Checked after the row is complete, so an item is never parted from its note. The
            // first sheet breaks once 15 lines are used, later ones at 14 because of the
            // carried-total line. folhas counts the sheets still to fill, the current one
            // included; at 1 no break happens, and the rest stays on this sheet where fechamento
            // prints the totals.
            if (naFolha > 14 - transportou && folhas > 1) {
                continua = true;
                ++linha;
                p.Imp(linha, 28, "A TRANSPORTAR....    " + mascara("##,###,##0.00", total));
                // Everything for the old sheet has to be printed before Novapagina, and the new
                // header and line position set after it.
                anula();
                p.Novapagina();
                cabecalho();
                linha = 21;
                --folhas;
                naFolha = 0;
            }
        }
    }

    void fechamento()
    {
        std::string observacao = U_KALDO::TextoEmLinhaUnica(texto("OBSERVACAO"));
        for (int k = 0; k < 3; ++k)
            if (std::string pedaco = rtl::copy(observacao, 1 + 60 * k, 60); !pedaco.empty())
                p.ImpF(36 + k, 2, pedaco, {print::comp17});
        p.Imp(40, 78, frame::REGISTRO_MIVREL);
        auto v = [this](const char* campo) { return mascara(MOEDA, valor(campo)); };
        p.Imp(42, 8, v("BASE_ICMS"));
        p.Imp(42, 24, v("IMPOSTO_ICMS"));
        p.Imp(42, 50, "0,00");
        p.Imp(42, 70, "0,00");
        p.Imp(42, 82, v("TOTAL_PRODUTOS"));
        p.Imp(44, 8, v("FRETE"));
        p.Imp(44, 24, "0,00");
        p.Imp(44, 50, "0,00");
        p.Imp(44, 70, v("VALOR_TOTAL_IPI"));
        p.Imp(44, 82, v("VALOR_TOTAL"));
        p.Imp(47, 4, texto("RAZAO_SOCIAL_TRANSPORTADORA"));
        p.Imp(47, 58, texto("TIPO_FRETE"));
        p.Imp(47, 60, texto("PLACA_VEICULO"));
        p.Imp(47, 75, texto("CGC_TRANSPORTADORA"));
        p.Imp(49, 4, texto("ENDERECO_TRANSPORTADORA"));
        p.Imp(49, 48, texto("CIDADE_TRANSPORTADORA"));
        p.Imp(49, 71, texto("UF_TRANSPORTADORA"));
        p.Imp(49, 75, texto("INSCRICAO_ESTADUAL_TRANSP"));
        // Adds up the volumes of the returned invoices as a whole, not of the returned items
        // alone. A SUM without GROUP BY yields one row even when nothing matches, so the field can
        // be read without testing for an empty result.
        auto volumes = U_KALDO::detail::abre({" SELECT /*PRG #6470*/ SUM(ns.quantidade_volumes) volumes ",
                                              " FROM kaldo_mat.nota_saida ns, ",
                                              "      kaldo_ven.devolucao_cliente_nota dcn ",
                                              " WHERE dcn.id_devolucao_cliente = :id_devolucao_cliente ",
                                              " AND ns.sequencial_nota_saida =  dcn.sequencial_nota_saida "},
                                             {{"id_devolucao_cliente", principal.fieldValue("ID_DEVOLUCAO_CLIENTE")}});
        p.Imp(51, 10, volumes->fieldByName("volumes").asString());
        p.Imp(51, 20, texto("ESPECIE_VOLUMES"));
        p.Imp(51, 72, Rotinas::PadLeftSpaces(mascara("#,##0.000", valor("PESO_BRUTO")), 9));
        p.Imp(51, 85, Rotinas::PadLeftSpaces(mascara("#,##0.000", valor("PESO_LIQUIDO")), 9));
        // The packaging declaration in one text, its pieces laid on the next lines by the
        // printer's own line feeds.
        std::string declaracao;
        for (const std::string& pedaco : frame::declaracaoEmbalagem())
            declaracao += (declaracao.empty() ? "" : "\r\n ") + pedaco;
        declaracao += "\r\n";
        // The printer belongs to the caller, so its line-feed setting is kept and put back; it is
        // switched on just for this text, whose pieces are separated by line feeds.
        const bool quebra = p.QuebraLinhaNoTexto;
        p.QuebraLinhaNoTexto = true;
        p.ImpF(53, 2, declaracao, {print::comp17});
        p.QuebraLinhaNoTexto = quebra;
        referidas.close();
        // The mask pads the number to six digits: 1234 prints as 001234.
        p.Imp(61, 5, mascara("000000", nota));
    }

    // Sheets left for the current return, the one being printed included; imprime sets it and
    // corpo counts it down.
    int folhas = 0;
    data::Query referidas;                       // the returned invoices, by number
    std::map<std::string, std::string> endereco; // the rural property's address columns
    std::string referencias;
    // Formatted once per return and reused by the header of every sheet.
    std::string documento;
    std::set<std::string> numerados;   // returns numbered by this job
};

} // namespace

void Impressao_Nota_Devolucao_Mivrel(JanelaDevolucao* Owner, print::MatrixPrinter* RDprint)
{
    // Checked before the pointers are dereferenced to build the job object.
    if (!Owner || !RDprint) throw rtl::Exception("Janela de devoluções ou impressora não informada.");
    Mivrel(*Owner, *RDprint).executa({66, 140, print::Seis, print::S12cpp});
}

} // namespace printing
