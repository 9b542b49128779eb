/*
 * Lays out a letter-size report once, in the constructor, and then runs it on demand against a
 * query the form owns. Pr_ImprimeDivergenciaHomologacao reopens that query, fills the run-time
 * labels and hands the report to a preview window, closing the query again afterwards. The
 * beforeStart hook loads the company logo when the report starts. The pointers logo_, titulo_ and
 * usuario_ lead to items stored inside the bands, so they stay usable as long as the report and
 * its bands do.
 */
#include "receivables/U_Rel_DivergenciaHomologacao.h"

#include "framework/bases/U_Preview.h"
#include "framework/routines/Sessao.h"

using report::BandKind;

// The query is created inside the initializer of pipeline_ because the pipeline needs an existing
// dataset; the base class has to be constructed before that, since create belongs to it.
TF_Rel_DivergenciaHomologacao::TF_Rel_DivergenciaHomologacao(ui::Component* owner)
    : TFilter(owner), pipeline_(*(Q_DivergenciaHomologacaoBoleto = create<data::Query>("Q_DivergenciaHomologacaoBoleto"))) {
    setName("F_Rel_DivergenciaHomologacao");
    setCaption("Divergências Homologação Boleto");
    // All joins are inner, so a divergence whose account, title, company, collection kind, agency
    // or bank row is absent does not appear. Company 7 is shown as "(07)" followed by its name.
    // The ordering keeps rows about the same changed field together.
    Q_DivergenciaHomologacaoBoleto->sql = {
        "SELECT D.SEQUENCIAL_CONTA_CORRENTE,",
        "       E.ID_ESPECIE_COBRANCA || ' - ' || E.DESCRICAO ESPECIE_COBRANCA_DESCRICAO,",
        "       D.SEQUENCIAL_TITULO_RECEBER,",
        "       '(' || LPAD(T.CODIGO_EMPRESA, 2, '0') || ')' || EM.RAZAO_SOCIAL RAZAO_SOCIAL,",
        "       T.CODIGO_BANCO || ' - ' || B.NOME BANCO_DESCRICAO,",
        "       A.CODIGO_AGENCIA || ' - ' || A.NOME AGENCIA_DESCRICAO,",
        "       C.NUMERO_CONTA || '-' || C.DIGITO || ' - ' || C.NOME CONTA_DESCRICAO,",
        "       D.CAMPO_ALTERADO, D.VALOR_ANTIGO, D.VALOR_NOVO",
        "  FROM KALDO_FIN.DIVERGENCIA_HOMOLOGACAO_BOLETO D",
        "  JOIN KALDO_FIN.CONTA_CORRENTE C ON C.SEQUENCIAL_CONTA_CORRENTE = D.SEQUENCIAL_CONTA_CORRENTE",
        "  JOIN KALDO_FIN.TITULO_RECEBER T ON T.SEQUENCIAL_TITULO_RECEBER = D.SEQUENCIAL_TITULO_RECEBER",
        "  JOIN KALDO_FIS.EMPRESA EM ON EM.CODIGO_EMPRESA = T.CODIGO_EMPRESA",
        "  JOIN KALDO_FIN.ESPECIE_COBRANCA E ON E.ID_ESPECIE_COBRANCA = D.ID_ESPECIE_COBRANCA",
        "  JOIN KALDO_FIN.AGENCIA A ON A.SEQUENCIAL_AGENCIA = C.SEQUENCIAL_AGENCIA",
        "  JOIN KALDO_FIN.BANCO B ON B.CODIGO_BANCO = A.CODIGO_BANCO",
        " ORDER BY D.CAMPO_ALTERADO"};

    auto& r = ppR_DivergenciaHomologacao;
    r.title = "Divergências Homologação Boleto";
    r.page = report::PageSetup::letter();
    r.page.marginLeft = r.page.marginTop = r.page.marginRight = r.page.marginBottom = 6.35;
    r.pipeline = &pipeline_;
    auto& cab = r.addBand(BandKind::PageHeader, "ppHeaderBand1", 42);
    report::Item logo;
    logo.kind = report::ItemKind::Image;
    logo.name = "ppImageLogo";
    logo.width = 28;
    logo.height = 18;
    logo_ = &cab.add(logo);
    titulo_ = &cab.label("lblTitulo", 32, 0, 150, 7, "");
    titulo_->font.bold = true;
    titulo_->font.size = 12;
    struct Campo {
        const char *rotulo, *campo;
        double y;
    };
    // The column name serves as item name and data field, and with "lbl" in front as the caption's
    // name. The last row ends at 33.5, above the column titles at 36.
    for (auto [t, c, y] : {Campo{"Empresa:", "RAZAO_SOCIAL", 9}, Campo{"Banco:", "BANCO_DESCRICAO", 14},
                           Campo{"Agência:", "AGENCIA_DESCRICAO", 19}, Campo{"Conta Corrente:", "CONTA_DESCRICAO", 24},
                           Campo{"Espécie Cobrança:", "ESPECIE_COBRANCA_DESCRICAO", 29}}) {
        cab.label(std::string("lbl") + c, 32, y, 30, 4.5, t).font.bold = true;
        cab.dataText(c, 64, y, 130, 4.5, c);
    }
    cab.label("lblCampoAlterado", 0, 36, 60, 5, "Campo Alterado").font.bold = true;
    cab.label("lblValorAntigo", 62, 36, 65, 5, "Valor Antigo").font.bold = true;
    cab.label("lblValorNovo", 129, 36, 65, 5, "Valor Novo").font.bold = true;
    auto& d = r.addBand(BandKind::Detail, "ppDetailBand1", 5);
    d.dataText("CAMPO_ALTERADO", 0, 0, 60, 4.5, "CAMPO_ALTERADO");
    // The left positions 62 and 129 and the width 65 repeat those of the header captions, so
    // change both places together.
    for (auto [nome, x] : {std::pair{"VALOR_ANTIGO", 62.0}, std::pair{"VALOR_NOVO", 129.0}}) {
        report::Item m;
        m.kind = report::ItemKind::Memo;
        m.name = nome;
        m.field = nome;
        m.left = x;
        m.width = 65;
        m.height = 4.5;
        d.add(m);
    }
    auto& rod = r.addBand(BandKind::PageFooter, "ppFooterBand1", 8);
    rod.label("lblSistema", 0, 1, 50, 4.5, "VARQUEL Software");
    rod.label("lblUsuario", 55, 1, 15, 4.5, "Usuário:");
    usuario_ = &rod.label("lblUsuarioNome", 70, 1, 40, 4.5, "");
    rod.label("lblEmissao", 112, 1, 16, 4.5, "Emissão:");
    // In this mask "nn" means minutes, because "mm" is the month.
    rod.sysData("ppSystemVariableEmissao", report::SysDataKind::DateTime, 128, 1, 35, 4.5).displayFormat = "dd/mm/yyyy h:nn";
    rod.sysData("ppSystemVariablePagina", report::SysDataKind::PageNofM, 165, 1, 30, 4.5).align = report::Align::Right;
    r.beforeStart = [this](report::Report&) { ppR_DivergenciaHomologacaoBeforePrint(); };
    created();
}

void TF_Rel_DivergenciaHomologacao::ppR_DivergenciaHomologacaoBeforePrint() {
    if (logoCarregado_ || !logo_->visible) return;
    // Set before loading, so a failed or empty logo is not tried again on later runs. A hidden
    // logo returns earlier and leaves the flag untouched.
    logoCarregado_ = true;
    // A logo that cannot be loaded must not stop the report; it then prints without one.
    try {
        if (auto l = U_KALDO::LogotipoEmpresa()) logo_->image = *l;
    } catch (...) {
    }
}

void TF_Rel_DivergenciaHomologacao::Pr_ImprimeDivergenciaHomologacao() {
    // Closing first forces a fresh read, so a repeated call shows the current rows.
    Q_DivergenciaHomologacaoBoleto->close();
    Q_DivergenciaHomologacaoBoleto->open();
    usuario_->text = U_KALDO::UsuarioAtual();
    titulo_->text = "Divergências Homologação Boleto";
    auto* preview = new TF_Preview(nullptr);
    // The destructor also runs when Execute throws. It releases the preview, which has no owner to
    // do so, before closing the query that feeds it.
    struct Libera {
        TF_Preview* p;
        data::Query* q;
        ~Libera() {
            p->release();
            q->close();
        }
    } libera{preview, Q_DivergenciaHomologacaoBoleto};
    preview->Execute(ppR_DivergenciaHomologacao);
}
