#include "host/DemoJanelas.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdio>

#include "platform/data/Field.h"
#include "platform/files/Folders.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Grid.h"
#include "framework/routines/Consulta.h"
#include "framework/routines/Digitos.h"
#include "framework/routines/Sessao.h"
#include "platform/rtl/Format.h"
#include "purchases/DocumentoRecebido.h"
#include "purchases/U_Nota_Entrada_Detalhe_Novo.h"
#include "purchases/U_Nota_Entrada_Novo.h"
#include "supplierimport/U_Nota_Entrada_DE_PARA_Produtos_V3_Novo.h"

namespace host {

namespace {

template <class T> T* componente(ui::Form& f, const char* nome) { return dynamic_cast<T*>(f.findComponent(nome)); }

// The first page control that is not itself on a tab.
ui::PageControl* abasPrincipais(ui::Form& f) {
    ui::PageControl* achou = nullptr;
    ui::forEachControl(&f, [&](ui::Control* c) {
        auto* pc = dynamic_cast<ui::PageControl*>(c);
        if (!pc || achou) return;
        for (ui::Control* p = pc->parent(); p; p = p->parent())
            if (p->isA<ui::TabSheet>()) return;
        achou = pc;
    });
    return achou;
}

void clica(ui::Form& f, const char* nome) {
    if (auto* b = componente<ui::Button>(f, nome)) b->userClick();
    else if (auto* c = componente<ui::CheckBox>(f, nome); c && c->enabled()) ui::runUserAction([&] { c->click(); });
}

// The billing window's tabs with demo rows on them: an order to dispatch, the dispatched
// orders on a new list (dropped again after the picture), every state of the lists.
void preparaAba(ui::Form& f, ui::TabSheet& aba, data::Connection& c) {
    if (aba.name() == "tbsExpedicao") {
        data::ResultSet r;
        data::Params p;
        c.execute("SELECT MIN(P.SEQUENCIAL_PEDIDO) FROM KALDO_VEN.PEDIDO P WHERE P.SITUACAO = 'A' AND P.EXPEDIDO = 0 "
                  "AND P.SEQUENCIAL_ROMANEIO IS NULL AND EXISTS (SELECT 1 FROM KALDO_VEN.ITEM_PEDIDO I "
                  "WHERE I.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO AND I.MODO_EMBARQUE = 'B')",
                  p, &r);
        auto* pedido = componente<ui::Edit>(f, "edtPedidoExpedicao");
        if (!pedido || r.rows.empty() || r.rows[0][0].isNull()) return;
        pedido->setText(data::valueAsString(r.rows[0][0]));
        clica(f, "btnLocalizaPedidos");
    } else if (aba.name() == "tbsRomaneio") {
        clica(f, "SpeedButton3");
        clica(f, "btnAdicionar");
    } else if (aba.name() == "tbsFaturamento") {
        for (const char* estado : {"cbAptos", "cbFaturados", "cbAutorizados"})
            if (auto* cb = componente<ui::CheckBox>(f, estado); cb && !cb->checked()) cb->userClick();
    }
}

} // namespace

void mostraAba(ui::Form& f, const std::string& nome) {
    ui::PageControl* pc = abasPrincipais(f);
    for (int i = 0; pc && i < pc->pageCount(); ++i)
        if (ui::TabSheet* aba = pc->page(i); aba->name() == nome) ui::runUserAction([&] { pc->selectPage(aba); });
}

bool fotografaAbas(ui::Form& f, data::Connection& c, const Fotografo& foto) {
    ui::PageControl* pc = abasPrincipais(f);
    if (!pc) return false;
    for (int i = 0; i < pc->pageCount(); ++i) {
        ui::TabSheet* aba = pc->page(i);
        if (!aba->tabVisible()) continue;
        ui::runUserAction([&] {
            pc->selectPage(aba);
            preparaAba(f, *aba, c);
        });
        foto.fotografa(f.className() + "-" + aba->name());
        if (aba->name() == "tbsRomaneio") {
            foto.respondeProxima(ui::Result_Yes);   // "Deseja cancelar a liberação do Romaneio?"
            clica(f, "btnCancelaRomaneio");
            foto.respondeProxima(ui::Result_None);
        }
    }
    // The order window's items: the first item opens in the item editor.
    if (f.className() == "TF_DigitacaoPedidoDetalhe") {
        if (auto* produtos = dynamic_cast<ui::TabSheet*>(f.findComponent("Tab_Produto")))
            ui::runUserAction([&] { pc->selectPage(produtos); });
        clica(f, "B_Altera");
    }
    return true;
}

} // namespace host

namespace host {

void mostraNotasEntrada() {
    RegistraNotaEntradaDetalhe();
    ui::Released<TF_Nota_Entrada_Novo> browser(new TF_Nota_Entrada_Novo(nullptr));
    browser->showModal();
}

void historicoNotaEntrada(ui::Form& f) {
    auto* b = dynamic_cast<TF_Nota_Entrada_Novo*>(&f);
    if (!b) return;
    mostraAba(f, "tsNotasEntrada");
    data::Query& q = *b->Q_Nota_Entrada;
    if (!q.active() || !q.locate("MDE", data::Value("Sim/Confirmado"))) return;
    if (ui::GridColumn* mde = b->tela().view_NotasEntrada->columnByFieldName("ULTIMO_EVENTO"))
        ui::runUserAction([&] { mde->clickButton(); });
    // the purchase-invoice window on the same invoice
    ui::runUserAction([&] { b->B_AlteraClick(); });
}

// The clerk lists the received documents and, one at a time, ticks a document and presses
// "Gerar Nota Entrada": NF-e 77502, then the packaging NF-e 23871 from Minas Gerais, then the
// CT-e 4518 of its freight, which the import takes once that invoice is closed. The tax
// authority's stand-in finds each key authorised and the import opens on it.
namespace {
// Whether the packaging NF-e 23871 was booked by this run's import.
bool embalagensLancadas = false;
} // namespace

bool feitoPorOutraEstacao(const std::string& mensagem) {
    static const char* const kRecusas[] = {
        // the received document, booked by the other demo since this one listed it
        "Uma nota de entrada com esta chave de acesso já existe cadastrada no sistema",
        // the shipped box, moved by the other demo since this one listed it
        "Uma das caixas já saiu do pedido de origem (outra estação a transferiu)",
    };
    for (const char* r : kRecusas)
        if (mensagem.find(r) != std::string::npos) {
            std::printf("brenvo_host: passo já feito por outra estação: %s\n", r);
            return true;
        }
    return false;
}

bool fimDeRecusaDaImportacao(const std::string& mensagem) {
    static const std::string kFim = " - Operação cancelada";
    return mensagem.rfind("Erro ao importar nota ", 0) == 0 && mensagem.size() > kFim.size() &&
           mensagem.compare(mensagem.size() - kFim.size(), kFim.size(), kFim) == 0;
}

void importaNotaDemo(ui::Form& f) {
    auto* b = dynamic_cast<TF_Nota_Entrada_Novo*>(&f);
    if (!b) return;
    mostraAba(f, "tsImportacaoXML");
    // The CT-e 4518 carries the NF-e 23871: it is booked after that NF-e, by the run that booked
    // it (another workstation's demo may book them meanwhile).
    bool nfeDoCTe = false;
    for (int recebido : {9202, 9205, 9206}) {
        clica(f, "btnLocaliza");
        data::Query& q = *b->tela().Q_ImportaXML;
        if (!q.active() || !q.locate("ID_MDECONSULTARETORNO", data::Value(recebido))) continue;
        if (recebido == 9206 && !nfeDoCTe) {
            std::printf("brenvo_host: o CT-e recebido 4518 fica para quem importou a NF-e 23871 que ele transporta "
                        "(outra estação)\n");
            continue;
        }
        ui::runUserAction([&] {
            q.edit();
            q.fieldByName("CHECK").setInteger(1);
            q.post();
        });
        embalagensLancadas = false;
        clica(f, "b_importa_nota");
        // booked here, not refused because another workstation booked it first
        if (recebido == 9205) nfeDoCTe = embalagensLancadas;
    }
    // then an invoice typed by hand
    mostraAba(f, "tsNotasEntrada");
    clica(f, "B_Novo");
}

void lancaImportacaoDemo(ui::Form& f) {
    auto* v3 = dynamic_cast<TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo*>(&f);
    if (!v3) return;
    ui::runUserAction([&] {
        v3->edt_Data->setText(rtl::formatDateTime("dd/mm/yyyy", U_KALDO::ServerDateTime()));
        v3->edt_CategoriaEntrada->setText("9001");
        v3->edt_CategoriaEntradaExit();
    });
    // the supplier's open purchase order, chosen in its lookup
    clica(f, "b_add_ordem");
    clica(f, "B_Grava");
}

namespace {
void dataECategoria(TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo& v3, const char* categoria) {
    ui::runUserAction([&] {
        v3.edt_Data->setText(rtl::formatDateTime("dd/mm/yyyy", U_KALDO::ServerDateTime()));
        v3.edt_CategoriaEntrada->setText(categoria);
        v3.edt_CategoriaEntradaExit();
    });
}
} // namespace

void lancaEmbalagensDemo(ui::Form& f) {
    auto* v3 = dynamic_cast<TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo*>(&f);
    if (!v3) return;
    dataECategoria(*v3, "9001");
    // the supplier's codes are new to the plant: the clerk types its own materials
    data::Dataset& d = *v3->RxMemoryData;
    for (auto [codigo, material] : {std::pair{"CX-604030-KR", "9503"}, {"FT-48100-TR", "9504"}})
        ui::runUserAction([&] {
            if (!d.locate("ProdutoDe", data::Value(codigo))) return;
            d.edit();
            d.fieldByName("ProdutoPara").setString(material);
            if (d.state() != data::DatasetState::Browse) d.post();
        });
    clica(f, "B_Grava");
    embalagensLancadas = v3->SequencialNotaEntrada > 0;
}

// The carrier's CT-e: its fatura and its duplicata both came as titles, the duplicata without a
// value of its own; the clerk drops that one and books the bill in the freight category.
void lancaCTeDemo(ui::Form& f) {
    auto* v3 = dynamic_cast<TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo*>(&f);
    if (!v3) return;
    dataECategoria(*v3, "9002");
    data::Dataset& t = *v3->RxMTitulos;
    for (t.first(); !t.eof(); t.next())
        if (t.fieldByName("Valor").isNull()) {
            clica(f, "sbExcluirTitulo");
            break;
        }
    clica(f, "B_Grava");
}

void abreItemNotaEntradaDemo(ui::Form& f) {
    auto* d = dynamic_cast<TF_Nota_Entrada_Detalhe_Novo*>(&f);
    if (!d || !d->tela().Q_Item_Entrada->active() || d->tela().Q_Item_Entrada->isEmpty()) return;
    d->tela().Q_Item_Entrada->first();
    clica(f, "b_modifica_item");
}

namespace {

// The clerk types into the field of that name and goes on to the next one (Tab).
void digita(ui::Form& f, const char* nome, const std::string& texto) {
    auto* c = componente<ui::Control>(f, nome);
    if (!c || !c->canFocus()) return;
    ui::runUserAction([&] {
        c->setFocus();
        c->setText(texto);
        f.selectNext(c);
    });
}

std::string data(const rtl::DateTime& d) { return rtl::formatDateTime("dd/mm/yyyy", d); }

// The access key of the typed invoice: São Paulo, the month it was issued in, the supplier's
// CNPJ, model 55.
std::string chaveNotaDigitada(const std::string& cnpj, int numero, const rtl::DateTime& emissao) {
    char meio[32];
    std::snprintf(meio, sizeof meio, "55001%09d1%08d", numero, numero);
    std::string chave = "35" + rtl::formatDateTime("yymm", emissao) + cnpj + meio;
    return chave + Rotinas::Modulo11(chave, 9, false);
}

// 4127, or the first number after it the supplier has no invoice of (an earlier demo on this
// database typed it already; the supplier's imported invoices have numbers far above).
int numeroNotaDigitada() {
    int numero = 4127;
    while (!U_KALDO::detail::valor({"SELECT 1 FROM KALDO_MAT.NOTA_ENTRADA",
                                    " WHERE CODIGO_EMPRESA = 1 AND CODIGO_FORNECEDOR = 9101 AND NOTA_ENTRADA = :n"},
                                   {{"n", data::Value(numero)}})
                .isNull())
        ++numero;
    return numero;
}

// Held while the demo picks the typed invoice's number and saves it: two workstations of this
// machine running the demo at once would otherwise both take the first free number (the
// second one's save then meets the first one's access key). Released when it ends, or with
// the process.
class TravaNotaDigitada {
public:
    TravaNotaDigitada() {
        fd_ = ::open((files::tempFolder() / "brenvo-demo-nota-digitada.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd_ >= 0) ::flock(fd_, LOCK_EX);
    }
    ~TravaNotaDigitada() {
        if (fd_ >= 0) ::close(fd_);
    }
    TravaNotaDigitada(const TravaNotaDigitada&) = delete;
    TravaNotaDigitada& operator=(const TravaNotaDigitada&) = delete;

private:
    int fd_ = -1;
};

// Another invoice of the supplier carries that number (another workstation saved it too).
bool outraNotaComNumero(int numero, const data::Value& sequencial) {
    return !U_KALDO::detail::valor({"SELECT 1 FROM KALDO_MAT.NOTA_ENTRADA",
                                    " WHERE CODIGO_EMPRESA = 1 AND CODIGO_FORNECEDOR = 9101 AND NOTA_ENTRADA = :n",
                                    "   AND SEQUENCIAL_NOTA_ENTRADA <> :s"},
                                   {{"n", data::Value(numero)}, {"s", sequencial.isNull() ? data::Value(0) : sequencial}})
                .isNull();
}

} // namespace

// The supplier's paper invoice typed by hand: its header saved (divergent while it has no item),
// then its item, its totals and its payable title, then "Fechar Nota".
void digitaNotaEntradaDemo(ui::Form& f, const std::function<void(ui::ModalResult)>& respondeProxima) {
    auto* d = dynamic_cast<TF_Nota_Entrada_Detalhe_Novo*>(&f);
    if (!d) return;
    const rtl::DateTime hoje = U_KALDO::ServerDateTime();
    digita(f, "DBEdit1", "9101");   // Casa das Embalagens
    digita(f, "DBEdit28", "9001");
    // issued yesterday: on the first of a month that is last month, and so is the key's
    const rtl::DateTime emissao = hoje.addDays(-1);
    // the workstations of this machine take turns; one of another machine may save that number
    // first: the window asks whether to save a second invoice of that number, the clerk says no
    // and types the next free one; if both saved it at once, the next free one on the saved one
    {
        int numero = 0;
        TravaNotaDigitada trava;
        for (int tentativa = 0; tentativa < 5; ++tentativa) {
            if (tentativa > 0 && d->MainTable->state() != data::DatasetState::Insert &&
                !outraNotaComNumero(numero, d->MainTable->fieldByName("SEQUENCIAL_NOTA_ENTRADA").value()))
                break;
            numero = numeroNotaDigitada();
            if (tentativa > 0)
                std::printf("brenvo_host: a nota digitada já foi lançada por outra estação: digitada de novo com o número %d\n",
                            numero);
            digita(f, "DBEdit4", std::to_string(numero));
            digita(f, "DBEdit3", "1");
            digita(f, "dbDataEmissao", data(emissao));
            digita(f, "DBEdit_ChaveAcessoNFe", chaveNotaDigitada("44555666000181", numero, emissao));
            // saving closes the window once the click has ended, which asks "Ainda possue(m)
            // divergência(s) ... Deseja realmente sair?": no, the items come next (a refused save
            // asks its own question first, which takes that answer)
            respondeProxima(ui::Result_No);
            clica(f, "B_Grava");
        }
    }
    if (auto* itens = componente<ui::TabSheet>(f, "TabSheetItens"); itens && itens->pageControl())
        ui::runUserAction([&] { itens->pageControl()->selectPage(itens); });
    clica(f, "b_add_item");
    digita(f, "DBEdit7", "250,00");
    digita(f, "DBEdit10", "250,00");
    mostraFinanceiroNotaEntradaDemo(f);
    clica(f, "b_add_vencimento");
    clica(f, "b_conferir_nota");
}

void digitaItemNotaEntradaDemo(ui::Form& f) {
    digita(f, "DBEdit1", "9503");   // corrugated boxes
    digita(f, "DBEdit13", "100");
    digita(f, "DBEdit3", "2,50");
    digita(f, "DBEdit18", "1101");
    digita(f, "DBEdit20", "000");   // taxed: its rate and the NF-e's ICMS value are typed too
    digita(f, "DBEdit4", "12,00");
    clica(f, "chkLiberadoICMS");
    digita(f, "DBEdit44", "30,00");
    clica(f, "B_Grava");
}

void digitaTituloNotaEntradaDemo(ui::Form& f) {
    digita(f, "DBDateEdit2", data(U_KALDO::ServerDateTime().addDays(30)));
    clica(f, "B_Grava");
}

void notaEntradaDemo(ui::Form& f, const std::function<void(ui::ModalResult)>& respondeProxima) {
    auto* d = dynamic_cast<TF_Nota_Entrada_Detalhe_Novo*>(&f);
    if (!d || !d->MainTable || !d->MainTable->active()) return;
    if (d->MainTable->state() == data::DatasetState::Insert) {
        digitaNotaEntradaDemo(f, respondeProxima);
        return;
    }
    const std::string numero = d->MainTable->fieldByName("NOTA_ENTRADA").asString();
    if (numero == "18230") abreItemNotaEntradaDemo(f);   // the first one the clerk looks into
    // the booked documents come closed by their import: "Reabrir Nota" is not pressed
    if (auto* b = componente<ui::Button>(f, "b_conferir_nota"); b && b->caption() == "&Fechar Nota")
        fechaNotaEntradaDemo(f);
    mostraFinanceiroNotaEntradaDemo(f);
    // leaving a divergent invoice asks first: the clerk leaves it so
    if (d->MainTable->fieldByName("SITUACAO").asString() == "D") respondeProxima(ui::Result_Yes);
}

void fechaItemNotaEntradaDemo(ui::Form& f) {
    if (auto* w = dynamic_cast<TF_DetailGridBase*>(&f); w && w->MainTable) w->Cancela();
}
void fechaNotaEntradaDemo(ui::Form& f) { clica(f, "b_conferir_nota"); }
// The financial tab: the invoice's cost distribution and its titles.
void mostraFinanceiroNotaEntradaDemo(ui::Form& f) {
    auto* aba = dynamic_cast<ui::TabSheet*>(f.findComponent("TabSheetFinanceiro"));
    if (aba && aba->pageControl()) ui::runUserAction([&] { aba->pageControl()->selectPage(aba); });
}

} // namespace host
