/*
 * Builds a printed document per invoice from three queries and, once it has been printed, marks
 * those invoices in the database. The constructor writes the SQL and lays out a main report over
 * `Q_Doc`, with two nested reports for titles and items. While the main report stands on an
 * invoice, each nested report reopens its own query with that invoice's key just before it starts.
 * `Mostra` runs the main report in the preview and issues the update afterwards. Both the
 * selection and the update read the invoice keys from KALDO.CLAUSULA_IN under key 0, so those rows
 * must be in place before `Mostra` is called and stay unchanged until it returns.
 */
#include "billing/RelatorioDocumentoSemValidade.h"

#include "framework/bases/U_Preview.h"
#include "framework/routines/Consulta.h"
#include "framework/routines/Sessao.h"
#include "platform/report/Format.h"

using report::BandKind;

namespace {

const char* const VALOR = "#,0.00;-#,0.00";

report::Item& rotulo(report::Band& b, const std::string& nome, double x, double y, double w, const std::string& t) {
    auto& i = b.label(nome, x, y, w, 3.5, t);
    i.font.size = 7;
    return i;
}

// `campo` is both the name of the item and the dataset field it shows. Passing a format also
// aligns the value to the right, so texts and dates are passed without one.
report::Item& valor(report::Band& b, const std::string& campo, double x, double y, double w,
                    const std::string& formato = {}) {
    auto& i = b.dataText(campo, x, y, w, 4.5, campo, formato);
    i.font.size = 9;
    if (!formato.empty()) i.align = report::Align::Right;
    return i;
}

// The query is closed first so that open runs it again with the new key instead of keeping the
// previous invoice's rows.
void reabre(data::Query& q, const data::Value& nota) {
    q.close();
    q.paramByName("sequencial_nota_saida").setValue(nota);
    q.open();
}

} // namespace

// The reports keep pointers to the pipelines and to each other, and the callbacks capture `this`,
// so the object must stay at one address for as long as it is used.
RelatorioDocumentoSemValidade::RelatorioDocumentoSemValidade() {
    // The inner join on the category, with its flag test, drops invoices that do not ask for this
    // document. Client, carrier and load list are outer joins, so an invoice lacking one still
    // prints with those fields blank. HORA_SAIDA is the clock time at which the query runs, not a
    // time stored on the invoice. NUMERO is padded to eight digits: 1234 becomes "00001234".
    Q_Doc.sql = {
        "/*PRG#4492*/ SELECT N.SEQUENCIAL_NOTA_SAIDA, LPAD(TO_CHAR(N.NOTA_SAIDA), 8, '0') NUMERO, N.SERIE,",
        "       N.DATA_EMISSAO, N.DATA_SAIDA, TO_CHAR(SYSDATE, 'HH24:MI') HORA_SAIDA, E.RAZAO_SOCIAL NOME_EMPRESA,",
        "       E.ENDERECO || ' ' || E.NUMERO || ' - ' || E.BAIRRO ENDERECO_EMPRESA1,",
        "       'CEP ' || E.CEP || '    ' || E.CIDADE || ' - ' || E.UF ENDERECO_EMPRESA2,",
        "       'Fone ' || E.FONE || '    ' || 'Fax ' || E.FAX ENDERECO_EMPRESA3,",
        "       C.CODIGO_CLIENTE, C.RAZAO_SOCIAL NOME_CLIENTE, C.CGC CNPJ_CLIENTE, C.INSCRICAO_ESTADUAL INSCRICAO_CLIENTE,",
        "       C.ENDERECO ENDERECO_CLIENTE, C.NUMERO NUMERO_CLIENTE, C.CEP CEP_CLIENTE, C.BAIRRO BAIRRO_CLIENTE,",
        "       C.CIDADE CIDADE_CLIENTE, C.UF UF_CLIENTE, C.FONE FONE_CLIENTE, T.RAZAO_SOCIAL NOME_TRANSPORTADORA,",
        "       T.CGC CNPJ_TRANSPORTADORA, T.ENDERECO || ' ' || T.NUMERO ENDERECO_TRANSPORTADORA,",
        "       T.CIDADE CIDADE_TRANSPORTADORA, T.UF UF_TRANSPORTADORA, T.INSCRICAO_ESTADUAL INSCRICAO_TRANSPORTADORA,",
        "       DECODE(N.TIPO_FRETE, 'C', 1, 'F', 2) FRETE_CONTA, R.PLACA_VEICULO, R.UF_PLACA,",
        "       N.QUANTIDADE_VOLUMES, N.ESPECIE_VOLUMES, N.MARCA, N.PESO_BRUTO, N.PESO_LIQUIDO, N.VALOR_TOTAL,",
        "       N.TOTAL_PRODUTOS",
        "  FROM KALDO_MAT.NOTA_SAIDA N",
        "  JOIN KALDO_VEN.CATEGORIA_PEDIDO CAT ON CAT.SEQUENCIAL_CATEGORIA_PEDIDO = N.SEQUENCIAL_CATEGORIA_PEDIDO",
        "  JOIN KALDO_FIS.EMPRESA E ON E.CODIGO_EMPRESA = N.CODIGO_EMPRESA",
        "  LEFT JOIN KALDO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = N.CODIGO_CLIENTE",
        "  LEFT JOIN KALDO_VEN.TRANSPORTADORA T ON T.SEQUENCIAL_TRANSPORTADORA = N.SEQUENCIAL_TRANSPORTADORA",
        "  LEFT JOIN KALDO_VEN.ROMANEIO R ON R.SEQUENCIAL_ROMANEIO = N.SEQUENCIAL_ROMANEIO",
        " WHERE N.SEQUENCIAL_NOTA_SAIDA IN (SELECT NUMERO FROM KALDO.CLAUSULA_IN WHERE CHAVE = 0)",
        "   AND CAT.GERA_DOC_SEM_VALIDADE_FISCAL = 1",
        " ORDER BY N.NOTA_SAIDA"};
    // A title is found through its link to the invoice, or through the order when the link names
    // no invoice. The collection kind decides which due date is shown: 'O' takes the original one.
    // The amount is multiplied by the index value on the issue date, or by 1 when there is none,
    // so 100 at an index of 5.2 prints as 520.
    Q_Tit.sql = {
        "/*PRG#4492*/ SELECT T.NUMERO_TITULO,",
        "       DECODE(EC.IMPRESSAO_VENCIMENTO_FAT, 'O', T.DATA_VENCIMENTO_ORIGINAL, T.DATA_VENCIMENTO) VENCIMENTO,",
        "       T.VALOR * NVL(KALDO_FIN.VALOR_INDICE(T.CODIGO_INDICE, N.DATA_EMISSAO), 1) VALOR",
        "  FROM KALDO_MAT.NOTA_SAIDA N",
        "  JOIN KALDO_FIN.RELACIONAMENTO_TITULO_RECEBER R",
        "    ON (R.SEQUENCIAL_NOTA_SAIDA = N.SEQUENCIAL_NOTA_SAIDA OR",
        "        (R.SEQUENCIAL_PEDIDO = N.SEQUENCIAL_PEDIDO AND R.SEQUENCIAL_NOTA_SAIDA IS NULL))",
        "  JOIN KALDO_FIN.TITULO_RECEBER T ON T.SEQUENCIAL_TITULO_RECEBER = R.SEQUENCIAL_TITULO_RECEBER",
        "  LEFT JOIN KALDO_FIN.ESPECIE_COBRANCA EC ON EC.ID_ESPECIE_COBRANCA = T.ID_ESPECIE_COBRANCA",
        " WHERE N.SEQUENCIAL_NOTA_SAIDA = :sequencial_nota_saida",
        " ORDER BY T.NUMERO_TITULO"};
    // For units 'm2' and 'lt' the quantity takes the place of the weight, both in the PESO column
    // and in the total. Thus 10 m2 at 5 come to 50, while a product in another unit weighing 25.5
    // at 4 comes to 102 whatever its quantity. TRIM lets a code padded with blanks still match.
    Q_Item.sql = {
        "/*PRG#4492*/ SELECT P.CODIGO_PRODUTO, P.DESCRICAO, I.QUANTIDADE, P.CODIGO_UNIDADE_MEDIDA,",
        "       DECODE(TRIM(P.CODIGO_UNIDADE_MEDIDA), 'm2', I.QUANTIDADE, 'lt', I.QUANTIDADE, I.PESO) PESO,",
        "       I.VALOR_UNITARIO, I.CODIGO_SITUACAO_TRIBUTARIA SITUACAO_TRIBUTARIA_ICMS, I.ALIQUOTA_ICMS ALIQUOTA_ICMS_NFE,",
        "       DECODE(TRIM(P.CODIGO_UNIDADE_MEDIDA), 'm2', I.QUANTIDADE, 'lt', I.QUANTIDADE, I.PESO) * I.VALOR_UNITARIO",
        "         VALOR_TOTAL",
        "  FROM KALDO_VEN.ITEM_SAIDA_PRODUTO I",
        "  JOIN KALDO_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO",
        " WHERE I.SEQUENCIAL_NOTA_SAIDA = :sequencial_nota_saida",
        " ORDER BY P.CODIGO_PRODUTO"};

    auto& r = ppReport_Doc;
    r.title = "Documento sem validade fiscal";
    r.page = report::PageSetup::a4();
    r.pipeline = &doc_;
    auto& cab = r.addBand(BandKind::PageHeader, "ppHeaderBand1", 26);
    report::Item logo;
    logo.kind = report::ItemKind::Image;
    logo.name = "ppImage1";
    logo.width = 28;
    logo.height = 20;
    logo_ = &cab.add(logo);
    cab.dataText("NOME_EMPRESA", 32, 0, 110, 5, "NOME_EMPRESA").font.bold = true;
    valor(cab, "ENDERECO_EMPRESA1", 32, 6, 110);
    valor(cab, "ENDERECO_EMPRESA2", 32, 11, 110);
    valor(cab, "ENDERECO_EMPRESA3", 32, 16, 110);
    rotulo(cab, "lblNo", 150, 4, 10, "No.");
    cab.dataText("NUMERO", 160, 3, 30, 6, "NUMERO").font.bold = true;
    rotulo(cab, "lblSerie", 150, 11, 10, "Série");
    valor(cab, "SERIE", 160, 10, 20);

    // The group breaks on the invoice key, and its footer must hold the transport block, whose
    // last row ends at 21 + 3.5 + 4.5 = 29 of the 32 available.
    auto& g = r.addGroup("SEQUENCIAL_NOTA_SAIDA", 36, 32);
    g.newPage = true;
    auto& gh = *g.header;
    gh.label("lblDestinatario", 0, 0, 60, 4, "Destinatário").font.bold = true;
    struct Campo {
        const char* rotulo;
        const char* campo;
        double x, y, w;
    };
    for (auto [t, c, x, y, w] :
         {Campo{"Nome / Razão Social", "NOME_CLIENTE", 0, 5, 110}, Campo{"C N P J / C P F", "CNPJ_CLIENTE", 112, 5, 45},
          Campo{"Data da emissão", "DATA_EMISSAO", 160, 5, 30}, Campo{"Endereço", "ENDERECO_CLIENTE", 0, 14, 90},
          Campo{"Bairro / Distrito", "BAIRRO_CLIENTE", 92, 14, 45}, Campo{"CEP", "CEP_CLIENTE", 139, 14, 20},
          Campo{"Data saída", "DATA_SAIDA", 160, 14, 30}, Campo{"Município", "CIDADE_CLIENTE", 0, 23, 70},
          Campo{"Fone / Fax", "FONE_CLIENTE", 72, 23, 35}, Campo{"U. F.", "UF_CLIENTE", 109, 23, 10},
          Campo{"Inscrição Estadual", "INSCRICAO_CLIENTE", 121, 23, 37}, Campo{"Hora da saída", "HORA_SAIDA", 160, 23, 30}}) {
        rotulo(gh, std::string("lbl") + c, x, y, w, t);
        // The value starts 3.5 lower, exactly the height `rotulo` gives the label above it.
        valor(gh, c, x, y + 3.5, w);
    }
    titulos_.pipeline = &tit_;
    auto& th = titulos_.addBand(BandKind::Title, "ppTitleBand1", 5);
    th.label("lblFatura", 0, 0, 40, 4, "Fatura").font.bold = true;
    auto& td = titulos_.addBand(BandKind::Detail, "ppDetailFatura", 4.5);
    valor(td, "NUMERO_TITULO", 0, 0, 40);
    valor(td, "VENCIMENTO", 42, 0, 30);
    valor(td, "VALOR", 74, 0, 30, VALOR);
    // An invoice without titles gets no "Fatura" heading either.
    titulos_.printIfEmpty = false;
    // Runs at each start of the nested report, when `doc_` stands on the invoice being printed;
    // without it the titles of an earlier invoice would appear again.
    titulos_.beforeStart = [this](report::Report&) { reabre(Q_Tit, doc_.value("SEQUENCIAL_NOTA_SAIDA")); };
    gh.subReport = &titulos_;

    auto& d = r.addBand(BandKind::Detail, "ppDetailBand1", 6);
    d.label("lblDadosProduto", 0, 1, 60, 4, "Dados do Produto").font.bold = true;
    itens_.pipeline = &item_;
    auto& ih = itens_.addBand(BandKind::Title, "ppTitleItens", 5);
    struct Coluna {
        const char* titulo;
        const char* campo;
        double x, w;
        const char* formato;
    };
    // One table feeds both the headings and the detail fields, so a column keeps the same position
    // and width in the two bands. An empty format leaves the column left-aligned.
    const Coluna colunas[] = {{"Cód. Prod.", "CODIGO_PRODUTO", 0, 20, ""},
                              {"Descrição dos Produtos", "DESCRICAO", 22, 70, ""},
                              {"Quantidade", "QUANTIDADE", 94, 20, VALOR},
                              {"Peso", "PESO", 116, 20, VALOR},
                              {"Unid.", "CODIGO_UNIDADE_MEDIDA", 138, 10, ""},
                              {"Valor Unitário", "VALOR_UNITARIO", 150, 20, VALOR},
                              {"Valor Total", "VALOR_TOTAL", 172, 22, VALOR}};
    auto& idet = itens_.addBand(BandKind::Detail, "ppDetailItens", 4.5);
    for (const Coluna& c : colunas) {
        rotulo(ih, std::string("lbl") + c.campo, c.x, 0, c.w, c.titulo);
        valor(idet, c.campo, c.x, 0, c.w, c.formato);
    }
    auto& is = itens_.addBand(BandKind::Summary, "ppSummaryItens", 6);
    rotulo(is, "lblTotalProdutos", 130, 1, 40, "Valor Total de Produtos");
    // Left empty here because the total belongs to `doc_`, while this band's report reads `item_`;
    // the beforePrint callback finds the label by this name and fills it.
    is.label("TOTAL_PRODUTOS", 172, 1, 22, 4.5, "").align = report::Align::Right;
    itens_.beforeStart = [this](report::Report&) { reabre(Q_Item, doc_.value("SEQUENCIAL_NOTA_SAIDA")); };
    d.subReport = &itens_;
    // The summary reads the invoice's own total.
    is.beforePrint = [this](report::Band& b, int) {
        b.item("TOTAL_PRODUTOS").text = report::formatValue(doc_.value("TOTAL_PRODUTOS"), VALOR);
    };

    auto& gf = *g.footer;
    gf.label("lblTransportador", 0, 1, 120, 4, "Transportador / Volumes Transportados").font.bold = true;
    for (auto [t, c, x, y, w] :
         {Campo{"Nome / Razão Social", "NOME_TRANSPORTADORA", 0, 5, 80}, Campo{"Frete por conta", "FRETE_CONTA", 82, 5, 28},
          Campo{"Placa", "PLACA_VEICULO", 112, 5, 22}, Campo{"UF", "UF_PLACA", 136, 5, 10},
          Campo{"C N P J / C P F", "CNPJ_TRANSPORTADORA", 148, 5, 45},
          Campo{"Endereço", "ENDERECO_TRANSPORTADORA", 0, 13, 80}, Campo{"Município", "CIDADE_TRANSPORTADORA", 82, 13, 52},
          Campo{"UF", "UF_TRANSPORTADORA", 136, 13, 10}, Campo{"Inscrição Estadual", "INSCRICAO_TRANSPORTADORA", 148, 13, 45},
          Campo{"Quantidade", "QUANTIDADE_VOLUMES", 0, 21, 25}, Campo{"Espécie", "ESPECIE_VOLUMES", 27, 21, 40},
          Campo{"Marca", "MARCA", 69, 21, 40}, Campo{"Número", "NUMERO", 111, 21, 25},
          Campo{"Peso Bruto", "PESO_BRUTO", 138, 21, 26}, Campo{"Peso Líquido", "PESO_LIQUIDO", 166, 21, 27}}) {
        rotulo(gf, std::string("lblRodape") + c + std::to_string(int(x)), x, y, w, t);
        // Converted to std::string because comparing two char pointers would compare addresses.
        // FRETE_CONTA stays out of the list, so its 1 or 2 prints without decimals.
        bool numero = std::string(c) == "PESO_BRUTO" || std::string(c) == "PESO_LIQUIDO" ||
                      std::string(c) == "QUANTIDADE_VOLUMES";
        valor(gf, c, x, y + 3.5, w, numero ? VALOR : "");
    }
    // Explains the codes that `Q_Doc` derives from the freight type: 'C' gives 1 and 'F' gives 2.
    rotulo(gf, "lblFreteLegenda", 82, 12, 40, "1 - Emitente  2 - Destinatário");

    r.beforeStart = [this](report::Report&) {
        // Reopening at every start lets the same report run more than once, each time from the
        // first invoice. It has to come before the early return of the logo, which is taken on
        // every later run.
        Q_Doc.close();
        Q_Doc.open();
        if (logoCarregado_ || !logo_->visible) return;
        // Set before the attempt, so a logo that fails to load is not tried again on each run. A
        // failure is swallowed and the document prints without the image.
        logoCarregado_ = true;
        try {
            if (auto l = U_KALDO::LogotipoEmpresa()) logo_->image = *l;
        } catch (...) {
        }
    };
}

bool RelatorioDocumentoSemValidade::Mostra() {
    Q_Doc.close();
    Q_Doc.open();
    auto* preview = new TF_Preview(nullptr);
    // Releases the preview on every way out, including an exception from Execute. It does so at
    // the end of the function, after `Impresso` has been read.
    struct Libera {
        TF_Preview* p;
        ~Libera() { p->release(); }
    } libera{preview};
    preview->Execute(ppReport_Doc);
    Q_Doc.close();
    // A document shown and closed without printing leaves the invoices as they were.
    if (!preview->Impresso) return false;
    // Repeats the key and category conditions of `Q_Doc`, so that invoices listed under key 0 but
    // left out of the document are not marked. A change to one filter must be made in the other.
    U_KALDO::detail::executa({"/*PRG#4492*/ UPDATE KALDO_MAT.NOTA_SAIDA SET SITUACAO = 'I'",
                              " WHERE SEQUENCIAL_NOTA_SAIDA IN (SELECT NUMERO FROM KALDO.CLAUSULA_IN WHERE CHAVE = 0)",
                              "   AND SEQUENCIAL_CATEGORIA_PEDIDO IN (SELECT SEQUENCIAL_CATEGORIA_PEDIDO",
                              "       FROM KALDO_VEN.CATEGORIA_PEDIDO WHERE GERA_DOC_SEM_VALIDADE_FISCAL = 1)"});
    return true;
}
