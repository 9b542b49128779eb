#pragma once
// The billed-invoice window: the outgoing invoices of the billing window's current load
// list, where they are printed (by the configured layout's name), corrected, cancelled and
// released after billing. It is also the print context of the invoice and duplicata
// layouts: they reach its queries and fields through the address of Referencia.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/bases/U_EntryGrid.h"
#include "framework/shell/EntryPoints.h"
#include "platform/data/DataSource.h"
#include "platform/data/Query.h"
#include "platform/data/UpdateSql.h"
#include "platform/print/MatrixPrinter.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Grid.h"
#include "printing/guides/JanelaDuplicata.h"

class RelatorioDocumentoSemValidade;
class RelatorioOrdemEntrega;
class TF_Faturamento_Nota_Saida;
class TF_Nota_Faturada_Volumes;
class TF_Receituarios;

class TF_Nota_Faturada : public TF_EntryGrid2, public printing::JanelaDuplicata {
public:
    explicit TF_Nota_Faturada(ui::Component* owner);
    ~TF_Nota_Faturada() override;

    // The window as the print layouts take it: an entry point gets the address of this member.
    printing::NotaFaturada* Referencia = this;

    // Window state.
    int utiliza_nfe = 0, tipo_ambiente = 0, tipo_emissor = 0;
    std::string forma_faturamento;
    bool Permite_Cancelar = false;
    int novo_registro = 0;
    double numero_nota = 0;
    double v_numero_aux = 0;
    std::string v_aux;
    std::string SQL_Exportacao, SQL_Somas;

    ui::Grid* DBGrid1;
    data::DataSource* DS_Nota_Fiscal;
    data::UpdateSql* UPD_Nota_Fiscal;
    ui::Button *B_Desfazer, *b_imprime_nota, *b_imprime_boleto, *b_imprime_duplicata, *b_Selecionar, *b_volumes,
        *b_Exportacao_Frete, *SpeedButton2, *SpeedButton1, *b_ordem_entrega;
    ui::Panel* pnlLateral;
    ui::Button *b_Adiciona, *b_modifica, *b_excluir, *b_Cancelar, *b_receituario;
    ui::Panel* pnlTotais;
    ui::Label *lblQuantidade, *lblValorTotal, *lblPesoTotal;
    ui::Panel* pnlLegenda;
    ui::Menu* PopupMenu2;
    ui::MenuItem *Adiciona1, *Modifica1, *Exclui2, *Cancela1, *NotaFiscal1, *Boleto1, *SelecionarTodos1, *Duplicata1,
        *Legenda1;

    data::Query *Q_Total, *Q_Peso_Romaneio, *Q_Distribuido, *Q_ItemPedidoLote, *Q_VerificaBExcluir,
        *Q_VerificaFreteCTRC, *Q_Romaneio, *Q_ConferePedido, *Q_ConfereTitulo, *Q_Exportacao_Frete_Wendal,
        *Q_SomaPesoNotas;

    // Prescriptions, the delivery order and the document without fiscal validity.
    data::Query* Q_Receituario;
    print::MatrixPrinter RDReceituario{66, 166, print::Seis, print::S12cpp};
    std::unique_ptr<RelatorioOrdemEntrega> OrdemEntrega;
    std::unique_ptr<RelatorioDocumentoSemValidade> ppReport_Doc;

    TF_Faturamento_Nota_Saida* F_Faturamento_Nota_Saida = nullptr;
    TF_Nota_Faturada_Volumes* F_Nota_Faturada_Volumes = nullptr;
    TF_Receituarios* F_Receituarios = nullptr;

    // Opens the window on a billed load list of its own, where no billing window gives one (the
    // ERP's menu): a list without invoices is refused with a message; the window is shown
    // modally and freed.
    static void AbreRomaneio(double romaneio);

    // The load list and company the window works on (the billing window's, or its own).
    double Romaneio() const;
    double EmpresaFaturamento() const;
    // Branch of the current invoice's company.
    std::string Ramo() const;
    bool FrigSoap() const;
    // Load list of carcass traders or distributed per product.
    bool ZazadariOuDistribuicao() const;

    void Ativa_Query(double romaneio);
    void CalculaPeso();
    void Imprime_Receituario();
    void ImprimeDocumentoSemValidade();

    // Commands.
    void FormCreate();
    void FormShow();
    void FormDestroy();
    void Q_Nota_FiscalAfterScroll();
    void B_DesfazerClick();
    void b_imprime_notaClick();
    void b_imprime_boletoClick();
    void b_imprime_duplicataClick();
    void b_SelecionarClick();
    void b_volumesClick();
    void b_Exportacao_FreteClick();
    void SpeedButton2Click();
    void SpeedButton1Click();
    void b_ordem_entregaClick();
    void b_AdicionaClick();
    void b_modificaClick();
    void b_excluirClick();
    void b_CancelarClick();
    void b_receituarioClick();

private:
    // Selection of the grid: the bookmarks of the selected rows, after checking that at
    // least one is selected and the current row is among them (else the message and abort).
    std::vector<data::Bookmark> Selecionadas(const std::string& mensagem);
    void AtualizaTotais();
    // Refuses (message, abort) when an invoice of `notas` has no number yet, naming `documento`.
    void RecusaSemNumero(const std::vector<data::Bookmark>& notas, const std::string& documento);
    void AtualizaCTRC();
    void PosicionaReceituario();
    void CarregaSelecao();
    bool ConfereValores();
    void Registra(const std::string& texto, const std::string& acao);
    std::string UsuarioData() const;
    // Print by name of an entry point of the kind; a layout that cannot run shows the site's
    // message with the reason.
    void ImprimePorNome(const std::string& configuracao, shell::TipoImpressao tipo, const std::string& mensagem);
    void Q_Nota_FiscalBeforeDelete();
    void Q_Nota_FiscalAfterDelete();
    void Q_Nota_FiscalNewRecord();
    void Q_Nota_FiscalBeforePost();
    void Q_Nota_FiscalAfterPost();
    void DesenhaLinha(ui::CellDraw& c);
    bool inserindo_ = false;   // the row being posted is a new one
    // The load list opened by AbreRomaneio: its number, company, freight and whether it is a
    // carcass trader's or distributed.
    struct RomaneioProprio {
        double romaneio = 0, empresa = 0;
        std::string frete;
        bool zazadariOuDistribuicao = false;
    };
    std::optional<RomaneioProprio> proprio_;

public:
    // The freight mark of the load list (the billing window's column FRETE).
    std::string FreteRomaneio() const;
};

// The unit's window variable, created by the billing window.
extern TF_Nota_Faturada* F_Nota_Faturada;

namespace billing {
// Tells the clerk that the invoices of `pedidos` (order numbers, comma-separated) have no
// number yet, so their `documento` ("da duplicata", "do boleto") waits for the invoice.
void AvisaNotasSemNumero(const std::string& pedidos, const std::string& documento);
} // namespace billing
