// The payment protocol of a purchase invoice: one page section per payable title (automatic
// advance titles aside) with the supplier, the invoice, the payee's bank and three signatures.
#include "framework/bases/U_Preview.h"
#include "platform/data/Field.h"
#include "platform/ui/Driver.h"
#include "purchases/U_Nota_Entrada_Detalhe_Novo.h"
#include "purchases/U_Nota_Entrada_Novo.h"
#include "purchases/U_Nota_Entrada_NovoInterno.h"

using data::Value;

namespace {

// A text of the detail band: a caption (`texto`) or a field of Q_Protocolo (`campo`).
struct Campo {
    // The item's name in the band. The report events look items up by it, so a rename in kDetalhe
    // must be repeated in kBancoFavorecido and in the beforeStart and beforePrint handlers.
    const char* nome;
    double left, top, width;
    // An entry sets either this or `campo`; criaProtocolo makes a data text when `campo` is set
    // and a label otherwise. The table fills the members by position, so their order can't change
    // without rewriting it.
    const char* texto = nullptr;
    const char* campo = nullptr;
    // A format also aligns the item to the right, which suits the two amounts that use it.
    const char* formato = nullptr;
    bool negrito = false;
    double tamanho = 9;
};

// Negative amounts go in parentheses: -1234.5 prints as (1,234.50), with the separators of the
// locale.
constexpr const char* kValor = "#,0.00;(#,0.00)";

// Positions in mm inside the 94.742 mm band of an A4 page with 6.35 mm margins.
constexpr Campo kDetalhe[] = {
    {"lblProtocolo", 0, 1, 197, "Protocolo de Pagamento", nullptr, nullptr, true, 12},
    {"lblCnpj", 0, 9, 22, "CNPJ:", nullptr, nullptr, true},
    {"CNPJ_FORNECEDOR", 22, 9, 50, nullptr, "CNPJ_FORNECEDOR"},
    {"lblFornecedor", 0, 14, 22, "Fornecedor:", nullptr, nullptr, true},
    {"RAZAO_SOCIAL_FORNECEDOR", 22, 14, 110, nullptr, "RAZAO_SOCIAL_FORNECEDOR"},
    {"FANTASIA_FORNECEDOR", 22, 19, 110, nullptr, "FANTASIA_FORNECEDOR"},
    {"ENDERECO_FORNECEDOR1", 22, 24, 110, nullptr, "ENDERECO_FORNECEDOR1"},
    {"ENDERECO_FORNECEDOR2", 22, 29, 110, nullptr, "ENDERECO_FORNECEDOR2"},
    {"lblVencimento", 137, 9, 25, "Vencimento:", nullptr, nullptr, true},
    {"DATA_VENCIMENTO", 162, 9, 35, nullptr, "DATA_VENCIMENTO"},
    {"lblEmissao", 137, 14, 25, "Emissão:", nullptr, nullptr, true},
    {"DATA_EMISSAO", 162, 14, 35, nullptr, "DATA_EMISSAO"},
    {"lblEmpresa", 137, 19, 25, "Empresa:", nullptr, nullptr, true},
    {"CODIGO_EMPRESA", 162, 19, 35, nullptr, "CODIGO_EMPRESA"},
    {"lblEmpresaLocal", 137, 24, 25, "Empresa Local", nullptr, nullptr, true},
    {"CODIGO_EMPRESA_LOCAL", 162, 24, 35, nullptr, "CODIGO_EMPRESA_LOCAL"},
    {"lblBanco", 137, 29, 25, "Banco:", nullptr, nullptr, true},
    {"CODIGO_BANCO", 162, 29, 35, nullptr, "CODIGO_BANCO"},
    {"TITULO", 0, 36, 60, nullptr, "TITULO", nullptr, true, 11},
    {"lblChave", 65, 36, 15, "Chave:", nullptr, nullptr, true},
    {"CHAVE", 80, 36, 30, nullptr, "CHAVE"},
    {"VALOR_TITULO", 147, 36, 50, nullptr, "VALOR_TITULO", kValor, true, 11},
    {"lblNotaEntrada", 0, 43, 25, "Nota Entrada:", nullptr, nullptr, true},
    {"ESPECIE", 25, 43, 15, nullptr, "ESPECIE"},
    {"NOTA_ENTRADA", 40, 43, 40, nullptr, "NOTA_ENTRADA"},
    {"lblDataEntrada", 82, 43, 25, "Data Entrada:", nullptr, nullptr, true},
    {"DATA_ENTRADA_NOTA", 107, 43, 30, nullptr, "DATA_ENTRADA_NOTA"},
    {"lblValorNota", 137, 43, 25, "Valor Nota:", nullptr, nullptr, true},
    {"VALOR_NOTA", 162, 43, 35, nullptr, "VALOR_NOTA", kValor},
    {"lblCategoria", 0, 48, 25, "Categoria:", nullptr, nullptr, true},
    {"CATEGORIA_NOTA", 25, 48, 110, nullptr, "CATEGORIA_NOTA"},
    {"lblNumeroBoleto", 0, 53, 25, "Número Boleto:", nullptr, nullptr, true},
    {"NUMERO_TITULO_BANCO", 25, 53, 60, nullptr, "NUMERO_TITULO_BANCO"},
    {"CODIGO_ESPECIE", 137, 53, 60, nullptr, "CODIGO_ESPECIE"},
    {"lblObservacoes", 0, 58, 25, "Observações", nullptr, nullptr, true},
    {"OBSERVACAO", 25, 58, 172, nullptr, "OBSERVACAO"},
    {"lblBancoFav", 0, 64, 15, "Banco:", nullptr, nullptr, true},
    {"BANCO_FAV", 15, 64, 70, nullptr, "BANCO_FAV"},
    {"lblAgenciaFav", 87, 64, 17, "Agência:", nullptr, nullptr, true},
    {"CODIGO_AGENCIA_FAV", 104, 64, 18, nullptr, "CODIGO_AGENCIA_FAV"},
    {"lblDigitoAgenciaFav", 122, 64, 12, "Dígito:", nullptr, nullptr, true},
    {"DIGITO_AGENCIA_FAV", 134, 64, 6, nullptr, "DIGITO_AGENCIA_FAV"},
    {"lblContaFav", 142, 64, 13, "Conta:", nullptr, nullptr, true},
    {"CONTA_CORRENTE_FORNECEDOR_FAV", 155, 64, 25, nullptr, "CONTA_CORRENTE_FORNECEDOR_FAV"},
    {"lblDigitoContaFav", 180, 64, 11, "Dígito:", nullptr, nullptr, true},
    {"DIGITO_CONTA_CORRENTE_FAV", 191, 64, 6, nullptr, "DIGITO_CONTA_CORRENTE_FAV"},
    {"lblVendedor", 0, 69, 20, "Vendedor:", nullptr, nullptr, true},
    {"NOME_VENDEDOR_FAV", 20, 69, 110, nullptr, "NOME_VENDEDOR_FAV"},
    {"lblAutorizacao", 5, 84, 55, "Autorização"},
    {"lblConferencia", 71, 84, 55, "Conferência"},
    {"lblRecepcao", 137, 84, 55, "Recepção"},
};

// The captions and fields of the payee's bank, shown or hidden together by beforePrint. Each name
// must exist in kDetalhe.
constexpr const char* kBancoFavorecido[] = {"lblBancoFav", "BANCO_FAV", "lblAgenciaFav", "CODIGO_AGENCIA_FAV",
                                            "lblDigitoAgenciaFav", "DIGITO_AGENCIA_FAV", "lblContaFav",
                                            "CONTA_CORRENTE_FORNECEDOR_FAV", "lblDigitoContaFav",
                                            "DIGITO_CONTA_CORRENTE_FAV"};

// A horizontal rule: the height is zero and only the pen gives it thickness.
report::Item linha(const char* nome, double left, double top, double width) {
    report::Item l;
    l.kind = report::ItemKind::Line;
    l.name = nome;
    l.left = left, l.top = top, l.width = width, l.height = 0;
    l.penWidth = 0.2;
    return l;
}

} // namespace

// Prepares the query, the layout and the report events, but reads no data. ImprimeProtocolo and
// btnProtocoloClick set the invoice key and open the query before they run the report.
void TF_Nota_Entrada_Detalhe_Novo::criaProtocolo() {
    Q_Protocolo = create<data::Query>("Q_Protocolo", "Data_Base");
    // X collects the titles from two sides: those that carry the invoice key and have no row in
    // VENCIMENTOS_NOTA, at full value, and the invoice's rows in VENCIMENTOS_NOTA, at the value
    // paid. A title of 1000 with a row of 400 for this invoice prints 400. NOT EXISTS keeps a
    // title from coming through both halves, and UNION ALL keeps two rows of one title as two
    // sections. FAV is the title's payee or, when it has none, its supplier.
    Q_Protocolo->sql = {
        "/*PRG# 1754*/ SELECT T.SEQUENCIAL_TITULO_PAGAR CHAVE, E.CODIGO_ESPECIE, T.NUMERO_TITULO TITULO,",
        "       T.DATA_VENCIMENTO, T.DATA_EMISSAO, T.CODIGO_EMPRESA, T.CODIGO_EMPRESA_LOCAL, T.CODIGO_BANCO,",
        "       T.NUMERO_TITULO_BANCO, kaldo.formata_cnpj(F.CGC) CNPJ_FORNECEDOR,",
        "       F.CODIGO_FORNECEDOR || ' - ' || F.RAZAO_SOCIAL RAZAO_SOCIAL_FORNECEDOR, F.NOME_FANTASIA FANTASIA_FORNECEDOR,",
        "       F.ENDERECO || ', ' || F.NUMERO ENDERECO_FORNECEDOR1,",
        "       'CEP ' || F.CEP || ' - ' || F.BAIRRO || ' - ' || F.CIDADE || ' - ' || F.UF ENDERECO_FORNECEDOR2,",
        "       N.ESPECIE, N.NOTA_ENTRADA, N.DATA_ENTRADA DATA_ENTRADA_NOTA,",
        "       C.SEQUENCIAL_CATEGORIA_ENTRADA || ' - ' || C.DESCRICAO CATEGORIA_NOTA,",
        "       X.VALOR_TITULO, N.VALOR_TOTAL VALOR_NOTA, T.OBSERVACAO, FAV.NOME_VENDEDOR NOME_VENDEDOR_FAV,",
        "       DECODE(FAV.CODIGO_BANCO, NULL, NULL, FAV.CODIGO_BANCO || ' - ' || B.NOME) BANCO_FAV,",
        "       FAV.CODIGO_AGENCIA CODIGO_AGENCIA_FAV, FAV.DIGITO_AGENCIA DIGITO_AGENCIA_FAV,",
        "       FAV.CONTA_CORRENTE_FORNECEDOR CONTA_CORRENTE_FORNECEDOR_FAV,",
        "       FAV.DIGITO_CONTA_CORRENTE DIGITO_CONTA_CORRENTE_FAV",
        "  FROM (SELECT V.SEQUENCIAL_TITULO_PAGAR, V.VALOR VALOR_TITULO FROM KALDO_FIN.V_TITULO_PAGAR V",
        "         WHERE V.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA",
        "           AND NOT EXISTS (SELECT 1 FROM KALDO_MAT.VENCIMENTOS_NOTA VN",
        "                            WHERE VN.SEQUENCIAL_TITULO_PAGAR = V.SEQUENCIAL_TITULO_PAGAR)",
        "        UNION ALL",
        "        SELECT VN.SEQUENCIAL_TITULO_PAGAR, VN.VALOR_PAGO FROM KALDO_MAT.VENCIMENTOS_NOTA VN",
        "         WHERE VN.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA) X",
        "  JOIN KALDO_FIN.TITULO_PAGAR T ON T.SEQUENCIAL_TITULO_PAGAR = X.SEQUENCIAL_TITULO_PAGAR",
        "  JOIN KALDO_MAT.NOTA_ENTRADA N ON N.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA",
        "  LEFT JOIN KALDO_MAT.CATEGORIA_NOTA_ENTRADA C ON C.SEQUENCIAL_CATEGORIA_ENTRADA = N.SEQUENCIAL_CATEGORIA_ENTRADA",
        "  LEFT JOIN KALDO_MAT.FORNECEDOR F ON F.CODIGO_FORNECEDOR = T.CODIGO_FORNECEDOR",
        "  LEFT JOIN KALDO_MAT.FORNECEDOR FAV ON FAV.CODIGO_FORNECEDOR = NVL(T.CODIGO_FAVORECIDO, T.CODIGO_FORNECEDOR)",
        "  LEFT JOIN KALDO_FIN.BANCO B ON B.CODIGO_BANCO = FAV.CODIGO_BANCO",
        "  LEFT JOIN KALDO_FIN.ESPECIE_TITULO E ON E.SEQUENCIAL_ESPECIE_TITULO = T.SEQUENCIAL_ESPECIE_TITULO",
        " WHERE T.ORIGEM <> 'A'",
        " ORDER BY T.DATA_VENCIMENTO"};
    // The report holds only a raw pointer to the pipeline, so the member must live as long as the
    // report may run.
    pipelineProtocolo_ = std::make_unique<report::DatasetPipeline>(*Q_Protocolo);

    report::Report& r = ppProtocolo;
    r.title = "Protocolo de Pagamento";
    r.page = report::PageSetup::a4();
    // A4 less both margins leaves 197.3 by 284.3 mm. Three bands of 94.742 mm take 284.226 mm, so
    // three sections fit a page; a taller band or a wider margin would leave room for two.
    r.page.marginLeft = r.page.marginTop = r.page.marginRight = r.page.marginBottom = 6.35;
    r.printIfEmpty = false;
    r.pipeline = pipelineProtocolo_.get();
    // Header and footer have no height, which leaves the whole page to the three sections.
    r.addBand(report::BandKind::PageHeader, "ppHeaderBand1", 0);
    r.addBand(report::BandKind::PageFooter, "ppFooterBand1", 0);
    report::Band& d = r.addBand(report::BandKind::Detail, "ppDetailBand1", 94.742);
    for (const Campo& c : kDetalhe) {
        // Items are all 5 mm high, the line pitch most rows of kDetalhe are laid out on; a null
        // format becomes an empty string.
        report::Item& i = c.campo ? d.dataText(c.nome, c.left, c.top, c.width, 5, c.campo, c.formato ? c.formato : "")
                                  : d.label(c.nome, c.left, c.top, c.width, 5, c.texto);
        i.font.bold = c.negrito;
        i.font.size = c.tamanho;
        if (c.formato) i.align = report::Align::Right;
    }
    // The signature rules lie 1 mm above their captions and repeat their left edges and width from
    // kDetalhe, so the two must be moved together.
    for (auto [nome, left] : {std::pair{"lnAutorizacao", 5.0}, {"lnConferencia", 71.0}, {"lnRecepcao", 137.0}})
        d.add(linha(nome, left, 83, 55));
    d.add(linha("lnSeparador", 0, 93.5, 197.3));
    r.beforeStart = [this](report::Report&) {
        // the number masks of the company's country
        data::Query& config = *browser_.Q_ConfigKaldo;
        // Without an open, filled configuration the items keep the formats they were built with.
        if (!config.active() || config.isEmpty()) return;
        report::Band& b = *ppProtocolo.band("ppDetailBand1");
        bool paraguai = config.fieldByName("CODIGO_PAIS_EMPRESA").asInteger() == 5860;
        // Set on every run in both cases, so a mask from an earlier run doesn't linger in TITULO.
        // NOTA_ENTRADA has no other mask and is changed for code 5860 alone.
        b.item("TITULO").displayFormat = paraguai ? "000-###-#######-#;0;" : "#;0;";
        if (paraguai) b.item("NOTA_ENTRADA").displayFormat = "000-###-#######;0;_";
    };
    // Runs before each section and reads Q_Protocolo directly, relying on the pipeline having
    // moved the query to the title about to print.
    d.beforePrint = [this](report::Band& b, int) {
        // The rule is a cutting line between sections, so it is left out at one count of the three
        // a page holds.
        b.item("lnSeparador").visible = b.countOnPage != 2;
        bool vendedor = !Q_Protocolo->fieldByName("NOME_VENDEDOR_FAV").asString().empty();
        b.item("lblVendedor").visible = b.item("NOME_VENDEDOR_FAV").visible = vendedor;
        // The DECODE in the query leaves BANCO_FAV null when the payee has no bank. A plain
        // concatenation would still give ' - ', and the empty bank line would be printed.
        bool banco = !Q_Protocolo->fieldByName("BANCO_FAV").asString().empty();
        for (const char* nome : kBancoFavorecido) b.item(nome).visible = banco;
    };
}

// Runs the report without a preview and returns the pages. The query is closed first, because the
// new key takes effect when it opens. It stays open afterwards, and the next run closes it.
report::Document TF_Nota_Entrada_Detalhe_Novo::ImprimeProtocolo() {
    Q_Protocolo->close();
    Q_Protocolo->paramByName("SEQUENCIAL_NOTA_ENTRADA").setValue(chaveNota());
    Q_Protocolo->open();
    return ppProtocolo.run();
}

void TF_Nota_Entrada_Detalhe_Novo::btnProtocoloClick() {
    Q_Protocolo->close();
    Q_Protocolo->paramByName("SEQUENCIAL_NOTA_ENTRADA").setValue(chaveNota());
    Q_Protocolo->open();
    // Going to the last row fetches the whole result, and going back to the first makes the report
    // start at the earliest due date.
    Q_Protocolo->last();
    Q_Protocolo->first();
    if (Q_Protocolo->isEmpty()) {
        ui::messageDlg("Não existe Protocolo a ser impresso!", ui::MsgType::Warning, ui::Buttons_OK);
        return;
    }
    // Closes the query however the preview ends. It is declared before the preview and so
    // destroyed after it: the report never loses its data while the window still exists.
    struct Fecha {
        data::Query* q;
        ~Fecha() { q->close(); }
    } fecha{Q_Protocolo};
    ui::Released<TF_Preview> preview(new TF_Preview(this));
    preview->Execute(ppProtocolo);
}
