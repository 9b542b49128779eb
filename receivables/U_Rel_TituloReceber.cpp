/*
 * Holds two report forms for receivable titles: a columnar listing over a dataset supplied by the
 * caller, and a one-title sheet that runs its own query. Both constructors build the layout once
 * and leave some labels blank, keeping pointers to them; a beforeStart hook fills those in when
 * the report starts. For the listing, the caller sets the filter flags, company and user before
 * asking for Documento. For the sheet, Abre must have loaded the title before the report has
 * anything to print.
 */
#include "receivables/U_Rel_TituloReceber.h"

#include "framework/routines/Sessao.h"
#include "platform/data/Field.h"
#include "platform/rtl/Format.h"

using data::Value;
using report::BandKind;

namespace {

constexpr const char* kSistema = "VARQUEL Software";

// Adds a bold caption of fixed height and returns the item stored in the band, so callers can
// align it or keep its address for filling in later.
report::Item& rotulo(report::Band& b, const std::string& nome, double x, double y, double w, const std::string& t) {
    auto& i = b.label(nome, x, y, w, 4.5, t);
    i.font.bold = true;
    return i;
}

// Draws a check box as text: caixa(true, "Abertos") gives "[X] Abertos", and false gives "[  ]
// Abertos".
std::string caixa(bool marcada, const std::string& texto) { return (marcada ? "[X] " : "[  ] ") + texto; }

} // namespace

// The listing does not open titulos itself; whatever rows the caller has loaded are what gets
// printed and totalled.
TF_Rel_Titulo_Receber::TF_Rel_Titulo_Receber(ui::Component* owner, data::Dataset& titulos)
    : TFilter(owner), titulos_(titulos), pipeline_(titulos) {
    setName("F_Rel_Titulo_Receber");
    auto& r = ppR_Titulo_Receber;
    r.title = "Listagem de Títulos a Receber";
    r.page = report::PageSetup::a4();
    r.page.marginLeft = r.page.marginTop = r.page.marginRight = r.page.marginBottom = 6.35;
    r.pipeline = &pipeline_;
    auto& cab = r.addBand(BandKind::PageHeader, "ppHeaderBand1", 30);
    auto& titulo = cab.label("lblTitulo", 0, 0, 197, 7, "Listagem de Títulos a Receber");
    titulo.font.bold = true;
    titulo.font.size = 12;
    titulo.align = report::Align::Center;
    // These texts stay blank here because the filter state is not known until the run;
    // ppR_Titulo_ReceberBeforePrint writes them.
    abertos_ = &cab.label("chkAbertos", 0, 9, 30, 4.5, "");
    liquidados_ = &cab.label("chkLiquidados", 32, 9, 30, 4.5, "");
    vencidos_ = &cab.label("chkVencidos", 64, 9, 30, 4.5, "");
    rotulo(cab, "lblEmpresa", 100, 9, 18, "Empresa:");
    empresa_ = &cab.label("lblEmpresaNome", 118, 9, 79, 4.5, "");
    struct Coluna {
        const char *titulo, *campo;
        double x, w;
        bool valor;
    };
    // Each column starts one unit after the previous one ends, for example 9 + 14 = 23 and the
    // next begins at 24. The last ends at 177 + 20 = 197, the width of the title label, so
    // widening one column means shifting those after it. The flag valor marks money columns.
    constexpr Coluna kColunas[] = {
        {"Emp.", "CODIGO_EMPRESA", 0, 8, false},          {"Chave", "CHAVE", 9, 14, false},
        {"Esp.", "CODIGO_ESPECIE", 24, 9, false},         {"Número", "NUMERO_TITULO", 34, 20, false},
        {"Favorecido", "DESCRICAO_TITULO", 55, 45, false}, {"Emissão", "DATA_EMISSAO", 101, 16, false},
        {"Vencimento", "DATA_VENCIMENTO", 118, 16, false}, {"Vr. Original", "VALOR", 135, 20, true},
        {"Vr. Atualizado", "VALOR_ATUALIZADO", 156, 20, true}, {"Vr. Recebido", "VALOR_RECEBIDO_GRID", 177, 20, true},
    };
    auto& det = r.addBand(BandKind::Detail, "ppDetailBand1", 4.5);
    // One table row produces both the caption in the page header and the data item in the detail
    // band, which keeps the two aligned.
    for (const Coluna& c : kColunas) {
        auto& t = rotulo(cab, std::string("lbl") + c.campo, c.x, 24, c.w, c.titulo);
        auto& d = det.dataText(c.campo, c.x, 0, c.w, 4.5, c.campo, c.valor ? "##,##0.00" : "");
        if (c.valor) t.align = d.align = report::Align::Right;
        // Searching from position 0 makes this a prefix test. It picks DATA_EMISSAO and
        // DATA_VENCIMENTO, so a new date column gets the date mask only if its field name also
        // starts with "DATA_".
        if (std::string(c.campo).rfind("DATA_", 0) == 0) d.displayFormat = "dd/mm/yyyy";
    }
    auto& sum = r.addBand(BandKind::Summary, "ppSummaryBand1", 7);
    rotulo(sum, "lblTotal", 101, 1, 30, "Total");
    // The totals sit at 135, 156 and 177, the same positions as the three money columns in
    // kColunas; move them together.
    totalValor_ = &rotulo(sum, "TotalValor", 135, 1, 20, "");
    totalAtualizado_ = &rotulo(sum, "TotalValorAtualizado", 156, 1, 20, "");
    totalRecebido_ = &rotulo(sum, "TotalValorRecebido", 177, 1, 20, "");
    for (auto* i : {totalValor_, totalAtualizado_, totalRecebido_}) i->align = report::Align::Right;
    auto& rod = r.addBand(BandKind::PageFooter, "ppFooterBand1", 8);
    rod.label("lblSistema", 0, 1, 45, 4.5, kSistema);
    rod.label("lblEmissao", 47, 1, 16, 4.5, "Emissão:");
    rod.sysData("ppSystemVariableEmissao", report::SysDataKind::DateTime, 63, 1, 40, 4.5).displayFormat =
        "mm/dd/yyyy h:nn:ss";
    rod.sysData("ppSystemVariablePagina", report::SysDataKind::PageNofM, 105, 1, 30, 4.5);
    usuario_ = &rod.label("lblUsuario", 137, 1, 60, 4.5, "");
    usuario_->align = report::Align::Right;
    r.beforeStart = [this](report::Report&) { ppR_Titulo_ReceberBeforePrint(); };
    created();
}

// Copies the form's current settings into the labels and computes the totals by walking the
// dataset before printing begins. The sums are locals starting at zero, so running the report
// again does not accumulate them.
void TF_Rel_Titulo_Receber::ppR_Titulo_ReceberBeforePrint() {
    abertos_->text = caixa(Abertos, "Abertos");
    liquidados_->text = caixa(Liquidados, "Liquidados");
    vencidos_->text = caixa(Vencidos, "Vencidos");
    empresa_->text = Empresa;
    usuario_->text = Usuario;
    double soma[3] = {0, 0, 0};
    // The order ties each field to its place in soma and to the total label written at the end.
    const char* campos[3] = {"VALOR", "VALOR_ATUALIZADO", "VALOR_RECEBIDO_GRID"};
    // A closed dataset skips the walk and the totals print as zero.
    if (titulos_.active()) {
        // The loop leaves the cursor at the end, so the position is remembered and put back for
        // whatever else uses the dataset. A record number of zero or less, meaning no current
        // record, is not restored.
        const int atual = titulos_.recNo();
        // A field that is absent from the dataset or null adds nothing: VALOR rows of 100, null
        // and 50 give 150.
        for (titulos_.first(); !titulos_.eof(); titulos_.next())
            for (int i = 0; i < 3; ++i)
                if (data::Field* f = titulos_.findField(campos[i]); f && !f->isNull()) soma[i] += f->asFloat();
        if (atual > 0) titulos_.setRecNo(atual);
    }
    totalValor_->text = rtl::formatFloat("##,##0.00", soma[0]);
    totalAtualizado_->text = rtl::formatFloat("##,##0.00", soma[1]);
    totalRecebido_->text = rtl::formatFloat("##,##0.00", soma[2]);
}

// Abertos, Liquidados, Vencidos, Empresa and Usuario have to be set before this call, since the
// start hook reads them then.
report::Document TF_Rel_Titulo_Receber::Documento() { return ppR_Titulo_Receber.run(); }

// Unlike the listing, this form creates its dataset itself, inside the pipeline_ initializer,
// because the pipeline needs it to exist.
TF_Rel_Titulo_Receber_Manual::TF_Rel_Titulo_Receber_Manual(ui::Component* owner)
    : TFilter(owner), pipeline_(*(Q_RelatorioTituloReceber = create<data::Query>("Q_RelatorioTituloReceber", "Data_Base"))) {
    setName("F_Rel_Titulo_Receber_Manual");
    // The inner join with EMPRESAS_PERMITIDAS hides titles of companies not listed there, while
    // the left joins keep a title lacking a customer, issuer, representative, bank, account or
    // index. CONFIG_KALDO is cross joined, so it has to hold exactly one row or the title would
    // vanish or repeat. For a title in another index, VALOR_ATUALIZADO is the open balance times
    // the index value on :HOJE: 100 with 40 settled and an index of 5 gives 60 * 5 = 300. A null
    // index falls into the ELSE branch.
    Q_RelatorioTituloReceber->sql = {
        "/*PRG #4049*/ SELECT T.SEQUENCIAL_TITULO_RECEBER CHAVE, T.NUMERO_TITULO,",
        "       '(' || TO_CHAR(T.CODIGO_EMPRESA_LOCAL, 'fm00') || ') ' || EL.RAZAO_SOCIAL RAZAO_SOCIAL_EMPRESA_ORIGEM,",
        "       '(' || TO_CHAR(T.CODIGO_EMPRESA, 'fm00') || ') ' || E.RAZAO_SOCIAL RAZAO_SOCIAL_EMPRESA,",
        "       ET.CODIGO_ESPECIE || ' - ' || ET.DESCRICAO DESCRICAO_ESPECIE_TITULO,",
        "       C.CODIGO_CLIENTE || ' - ' || C.RAZAO_SOCIAL RAZAO_SOCIAL_CLIENTE,",
        "       EM.CODIGO_CLIENTE || ' - ' || EM.RAZAO_SOCIAL RAZAO_SOCIAL_EMITENTE,",
        "       R.CODIGO_REPRESENTANTE || ' - ' || R.RAZAO_SOCIAL RAZAO_SOCIAL_REPRESENTANTE,",
        "       EP.CODIGO_EMPENHO || ' - ' || EP.DESCRICAO DESCRICAO_EMPENHO,",
        "       B.CODIGO_BANCO || ' - ' || B.NOME NOME_BANCO,",
        "       CC.NUMERO_CONTA || ' - ' || CC.NOME NOME_CONTA_CORRENTE,",
        "       T.DATA_EMISSAO, T.DATA_VENCIMENTO_ORIGINAL, T.DATA_VENCIMENTO,",
        "       I.DESCRICAO DESCRICAO_INDICE,",
        "       T.VALOR, T.MULTA, T.MORA_DIARIA, T.DESCONTO, T.DATA_DESCONTO, T.ABATIMENTO,",
        "       MN.CIFRA CIFRA_MOEDA_NACIONAL,",
        "       CASE WHEN T.CODIGO_INDICE <> CFG.MOEDA_NACIONAL",
        "            THEN ROUND(T.VALOR - KALDO_FIN.PKG_TITULO_RECEBER.VALOR_LIQUIDADO(T.SEQUENCIAL_TITULO_RECEBER, :HOJE), 2)",
        "                 * KALDO_FIN.VALOR_INDICE(T.CODIGO_INDICE, :HOJE)",
        "            ELSE KALDO_FIN.PKG_TITULO_RECEBER.VALOR_ATUALIZADO(T.SEQUENCIAL_TITULO_RECEBER, :HOJE) END VALOR_ATUALIZADO,",
        "       T.USUARIO_CRIACAO || ' ' || TO_CHAR(T.DATA_CRIACAO, 'DD/MM/YYYY HH24:MI:SS') CRIACAO,",
        "       T.OBSERVACAO,",
        "       'TR' || T.SEQUENCIAL_TITULO_RECEBER || '_' || TO_CHAR(SYSDATE, 'ddmmyyyy_hh24miss') ARQUIVO",
        "  FROM KALDO_FIN.TITULO_RECEBER T",
        "  JOIN KALDO_FIS.EMPRESA E ON E.CODIGO_EMPRESA = T.CODIGO_EMPRESA",
        "  JOIN KALDO.EMPRESAS_PERMITIDAS PE ON PE.CODIGO_EMPRESA = T.CODIGO_EMPRESA",
        "  JOIN KALDO_FIS.EMPRESA EL ON EL.CODIGO_EMPRESA = T.CODIGO_EMPRESA_LOCAL",
        "  JOIN KALDO_GER.EMPENHO EP ON EP.CODIGO_EMPENHO = T.CODIGO_EMPENHO",
        "  JOIN KALDO_FIN.ESPECIE_TITULO ET ON ET.SEQUENCIAL_ESPECIE_TITULO = T.SEQUENCIAL_ESPECIE_TITULO",
        "  CROSS JOIN KALDO.CONFIG_KALDO CFG",
        "  LEFT JOIN KALDO_FIN.INDICE MN ON MN.CODIGO_INDICE = CFG.MOEDA_NACIONAL",
        "  LEFT JOIN KALDO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = T.CODIGO_CLIENTE",
        "  LEFT JOIN KALDO_FIN.CLIENTE EM ON EM.CODIGO_CLIENTE = T.CODIGO_CLIENTE_EMITENTE",
        "  LEFT JOIN KALDO_FIN.REPRESENTANTE R ON R.CODIGO_REPRESENTANTE = T.CODIGO_REPRESENTANTE",
        "  LEFT JOIN KALDO_FIN.BANCO B ON B.CODIGO_BANCO = T.CODIGO_BANCO",
        "  LEFT JOIN KALDO_FIN.CONTA_CORRENTE CC ON CC.SEQUENCIAL_CONTA_CORRENTE = T.SEQUENCIAL_CONTA_CORRENTE",
        "  LEFT JOIN KALDO_FIN.INDICE I ON I.CODIGO_INDICE = T.CODIGO_INDICE",
        " WHERE T.SEQUENCIAL_TITULO_RECEBER = :CHAVE"};

    auto& r = ppR_TituloReceberManual;
    r.title = "Título a Receber Manual";
    r.page = report::PageSetup::letter();
    r.page.marginLeft = r.page.marginTop = r.page.marginRight = r.page.marginBottom = 6.35;
    r.pipeline = &pipeline_;
    auto& cab = r.addBand(BandKind::PageHeader, "ppHeaderBand1", 22);
    report::Item logo;
    logo.kind = report::ItemKind::Image;
    logo.name = "ppImageLogo";
    logo.width = 28;
    logo.height = 18;
    logo_ = &cab.add(logo);
    auto& t = cab.label("lblTitulo", 32, 6, 150, 7, "Título a Receber Manual");
    t.font.bold = true;
    t.font.size = 12;
    // The whole sheet is this one detail band, printed for the single row that the key selects.
    // Its lowest item ends at 114 + 4.5 = 118.5, inside the height of 120.
    auto& det = r.addBand(BandKind::Detail, "ppDetailBand1", 120);
    struct Campo {
        const char *rotulo, *campo;
        double x, y, w;
        const char* formato;
    };
    // x is where the caption starts; rows are 6 units apart, and a second caption on a row starts
    // at 100. The second section of the money mask formats negative amounts with a leading minus.
    constexpr Campo kCampos[] = {
        {"Chave", "CHAVE", 0, 0, 30, ""},
        {"Número", "NUMERO_TITULO", 100, 0, 60, ""},
        {"Local", "RAZAO_SOCIAL_EMPRESA_ORIGEM", 0, 6, 170, ""},
        {"Empresa", "RAZAO_SOCIAL_EMPRESA", 0, 12, 170, ""},
        {"Espécie", "DESCRICAO_ESPECIE_TITULO", 0, 18, 170, ""},
        {"Cliente", "RAZAO_SOCIAL_CLIENTE", 0, 24, 170, ""},
        {"Emitente", "RAZAO_SOCIAL_EMITENTE", 0, 30, 170, ""},
        {"Agente", "RAZAO_SOCIAL_REPRESENTANTE", 0, 36, 170, ""},
        {"Conta Contábil", "DESCRICAO_EMPENHO", 0, 42, 170, ""},
        {"Banco", "NOME_BANCO", 0, 48, 70, ""},
        {"Conta Corrente", "NOME_CONTA_CORRENTE", 100, 48, 70, ""},
        {"Movimento", "DATA_EMISSAO", 0, 54, 30, "dd/mm/yyyy"},
        {"Vencimento Original", "DATA_VENCIMENTO_ORIGINAL", 0, 60, 30, "dd/mm/yyyy"},
        {"Vencimento", "DATA_VENCIMENTO", 100, 60, 30, "dd/mm/yyyy"},
        {"Moeda", "DESCRICAO_INDICE", 0, 66, 70, ""},
        {"Valor", "VALOR", 0, 72, 30, "#,0.00;-#,0.00"},
        {"Multa", "MULTA", 0, 78, 30, "#,0.00;-#,0.00"},
        {"Mora Diária", "MORA_DIARIA", 0, 84, 30, "#,0.00;-#,0.00"},
        {"Desconto", "DESCONTO", 0, 90, 30, "#,0.00;-#,0.00"},
        {"Abatimento", "ABATIMENTO", 0, 96, 30, "#,0.00;-#,0.00"},
        {"Valor Atualizado", "VALOR_ATUALIZADO", 0, 102, 30, "#,0.00;-#,0.00"},
        {"Criação", "CRIACAO", 0, 108, 100, ""},
    };
    for (const Campo& c : kCampos) {
        rotulo(det, std::string("lbl") + c.campo, c.x, c.y, 34, c.rotulo);
        // The value begins 35 units after its caption, which is 34 wide: "Número" at 100 has its
        // value at 135.
        det.dataText(c.campo, c.x + 35, c.y, c.w, 4.5, c.campo, c.formato);
    }
    // These two items complete the "Desconto" row with its limit date, so their top of 90 must
    // follow that row if it moves in kCampos.
    det.label("lblAte", 100, 90, 22, 4.5, "%        Até");
    det.dataText("DATA_DESCONTO", 123, 90, 30, 4.5, "DATA_DESCONTO", "dd/mm/yyyy");
    rotulo(det, "lblObservacao", 0, 114, 34, "Observação");
    // The memo lines up by hand with the value column at 35 and takes the row after "Criação", at
    // 108 + 6 = 114.
    report::Item obs;
    obs.kind = report::ItemKind::Memo;
    obs.name = "OBSERVACAO";
    obs.field = "OBSERVACAO";
    obs.left = 35;
    obs.top = 114;
    obs.width = 165;
    obs.height = 4.5;
    det.add(obs);
    auto& rod = r.addBand(BandKind::PageFooter, "ppFooterBand1", 8);
    rod.label("lblSistema", 0, 1, 45, 4.5, kSistema);
    rod.label("lblEmissao", 47, 1, 16, 4.5, "Emissão:");
    rod.sysData("ppSystemVariableEmissao", report::SysDataKind::DateTime, 63, 1, 35, 4.5).displayFormat = "dd/mm/yyyy hh:nn";
    rod.sysData("ppSystemVariablePagina", report::SysDataKind::PageNumber, 100, 1, 30, 4.5, "Página: ");
    usuario_ = &rod.label("lblUsuario", 132, 1, 70, 4.5, "");
    r.beforeStart = [this](report::Report&) { ppR_TituloReceberManualBeforePrint(); };
    created();
}

void TF_Rel_Titulo_Receber_Manual::ppR_TituloReceberManualBeforePrint() {
    // Has to stay above the early return below; otherwise the user name would be refreshed only on
    // runs that also try to load the logo.
    usuario_->text = "Usuário: " + U_KALDO::UsuarioAtual();
    if (logoCarregado_ || !logo_->visible) return;
    // Marked before the attempt, so the logo is requested at most once per form, even if that
    // fails or yields nothing; the sheet then prints without it.
    logoCarregado_ = true;
    try {
        if (auto l = U_KALDO::LogotipoEmpresa()) logo_->image = *l;
    } catch (...) {
    }
}

// Loads one title for printing, with hoje as the date on which the updated value is calculated.
// Returns false when no row comes back, either because the key does not exist or because the
// title's company is not among the permitted ones. The query is left open so that the report can
// read it.
bool TF_Rel_Titulo_Receber_Manual::Abre(double chave, rtl::DateTime hoje) {
    // Closing before binding makes the open below run with the new key instead of keeping the
    // previous title's row.
    Q_RelatorioTituloReceber->close();
    Q_RelatorioTituloReceber->paramByName("CHAVE").setFloat(chave);
    Q_RelatorioTituloReceber->paramByName("HOJE").setValue(Value(hoje));
    Q_RelatorioTituloReceber->open();
    return !Q_RelatorioTituloReceber->isEmpty();
}
