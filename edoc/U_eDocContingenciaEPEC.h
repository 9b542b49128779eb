#pragma once
// NF-e issued in EPEC contingency that are still pending or rejected: the user ticks some
// and sends the list again through the console's resolve, optionally after regenerating
// each ticked NF-e from its source document. Opened by the console's contingency button.
#include "framework/bases/U_DetailGrid.h"
#include "platform/data/DataSource.h"
#include "platform/data/Query.h"
#include "platform/data/UpdateSql.h"
#include "platform/ui/Grid.h"

class TF_eDoc;

class TF_eDocContingenciaEPEC : public TF_DetailGrid5 {
public:
    // `console`: the console whose resolve road sends the list and whose log the window copies.
    TF_eDocContingenciaEPEC(ui::Component* owner, TF_eDoc& console);

    ui::Grid* cxGridNFe;
    ui::Label *lblTransmQTD, *lblAutorizadosQTD, *lblErrosQTD;
    ui::GroupBox* GroupBoxProgresso;
    ui::Memo* RichProgresso;
    ui::Button *b_Resolver, *b_localiza, *btnGrava;
    ui::Button *b_SelecionarTodos, *b_DesmarcarTodos, *b_InverterSelecao, *btnExportaRomaneioExcel;
    data::Query* Q_Nota;
    data::UpdateSql* UPD_Nota;
    data::DataSource* DS_Nota;

    bool vEnviandoSefaz = false;
    int qtdEnvio = 0;

    void FormCreate();
    void FormShow();
    void b_localizaClick();
    void B_GravaClick() { ProcessaSelecionadas(false); }
    void b_ResolverClick() { ProcessaSelecionadas(true); }
    void b_SelecionarTodosClick() { MarcaSelecao(1); }
    void b_DesmarcarTodosClick() { MarcaSelecao(0); }
    void b_InverterSelecaoClick() { MarcaSelecao(2); }
    void btnExportaRomaneioExcelClick();
    void B_SairClick();

    // 0 untick, 1 tick, 2 invert, each row the grid shows.
    void MarcaSelecao(int modo);
    void ProcessaSelecionadas(bool regerar);
    // Regenerates the NF-e from its source document (outgoing or incoming invoice, return).
    static void ReprocessaNFe(std::int64_t id_nota_fiscal);

private:
    void atualizaContadores();
    void RegistraProgresso(const std::string& texto, ui::Color cor);
    void CopiaLogConsole();
    TF_eDoc& console_;
};
