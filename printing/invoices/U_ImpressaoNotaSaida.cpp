/*
 * Supplies the steps that invoice layouts share, from opening the chosen invoices and numbering
 * them to printing the boxes of the form. Many functions read the current row of Q_Imprime_Nota,
 * so abreImpressao comes first and the caller moves the row on. Writes that carry a number go
 * through the Numerador and wait for its commit, while marcaPropria commits by itself. Lines and
 * columns come from the layout, and the texts pass through small formatting helpers.
 * confereNotasExistem checks the chosen invoices against the database and ends the run if one is
 * gone.
 */
#include "printing/invoices/U_ImpressaoNotaSaida.h"

#include <cmath>
#include <set>

#include "framework/routines/Consulta.h"
#include "framework/routines/Sessao.h"
#include "framework/routines/Texto.h"
#include "platform/data/Database.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"
#include "platform/ui/Driver.h"

namespace printing::frame {

namespace {

std::int64_t inteiro(double v) { return std::llround(v); }

// The program comment of a statement, "/*PRG#6197*/ ", or nothing.
std::string programa(const std::string& prg) { return prg.empty() ? std::string() : "/*PRG#" + prg + "*/ "; }

// Under form numbering the window's number moves on by one for a marked invoice, 120 to 121. With
// controla_formulario at 0 numeroNota sets the field anew from the company's counter.
void avancaInicial(NotaFaturada& j)
{
    if (j.controla_formulario > 0) j.numero_nota_inicial += 1;
}

// Binds the current invoice to the marking block and hands it to the numbering. avanca then keeps
// the counter from staying behind a typed form number. The window's number moves last, since a
// refused write throws before reaching it; in a deferred run both writes are merely recorded, yet
// the window's number still moves.
void marca(NotaFaturada& j, Numerador& numerador, data::Query& bloco, double nota, bool comCategoria)
{
    auto& q = j.Q_Imprime_Nota;
    const data::Value empresa = q.fieldValue("CODIGO_EMPRESA");
    bloco.close();
    bloco.paramByName("nota").setInteger(inteiro(nota));
    bloco.paramByName("sequencial_pedido").setValue(q.fieldValue("SEQUENCIAL_PEDIDO"));
    bloco.paramByName("sequencial_nota_saida").setValue(q.fieldValue("SEQUENCIAL_NOTA_SAIDA"));
    if (comCategoria) {
        bloco.paramByName("serie").setValue(q.fieldValue("SERIE_CATEGORIA"));
        bloco.paramByName("especie").setValue(q.fieldValue("ESPECIE_CATEGORIA"));
    }
    numerador.grava({nota, empresa, q.fieldValue("SEQUENCIAL_NOTA_SAIDA")}, bloco);
    numerador.avanca(empresa, nota);
    avancaInicial(j);
}

} // namespace

// sql_impressao must end inside a WHERE clause, because the filter is joined to it with AND. The
// chosen invoices are read from the rows under key 0. Oracle sorts nulls last, so invoices that
// have a number come first, in its order, and those without one follow in no fixed order.
void abreImpressao(NotaFaturada& j)
{
    auto& q = j.Q_Imprime_Nota;
    q.close();
    q.sql.clear();
    q.sql.setText(j.sql_impressao);
    q.sql.add(" AND NOTA_SAIDA.SEQUENCIAL_NOTA_SAIDA IN (SELECT NUMERO FROM KALDO.CLAUSULA_IN WHERE CHAVE = 0)");
    q.sql.add(" ORDER BY NOTA_SAIDA.NOTA_SAIDA");
    q.open();
    q.first();
}

// A cancelled set-up and a preview both return false, so the result says whether the job goes
// straight to paper, not whether there is something to show. In a preview the print button is
// switched off, so its pages cannot be sent to the printer from there.
bool iniciaNota(print::MatrixPrinter& p)
{
    p.Abrir();
    bool confirmada = p.Setup();
    p.OpcoesPreview.BotaoImprimir = p.OpcoesPreview.Preview ? print::Inativo : print::Ativo;
    return confirmada && !p.OpcoesPreview.Preview;
}

bool jaImpressa(const data::Query& q)
{
    return q.fieldByName("SITUACAO").asString() == "I";
}

// With controla_formulario at 0 the company's number overwrites the window's field; otherwise the
// field is returned as it stands, and marking moves it on later. When toma is false, prevista also
// switches off the preview's print button.
double numeroNota(NotaFaturada& j, Numerador& numerador, bool toma, Numeracao n)
{
    auto& q = j.Q_Imprime_Nota;
    // A reprint keeps the number the invoice was printed with.
    if (jaImpressa(q) && !q.fieldByName("NOTA_SAIDA").isNull()) return q.fieldByName("NOTA_SAIDA").asFloat();
    if (j.controla_formulario == 0) {
        const data::Value empresa = q.fieldValue("CODIGO_EMPRESA");
        const bool semMilhao = n == Numeracao::SequenciaSemMilhao;
        j.numero_nota_inicial = toma ? numerador.toma(empresa, semMilhao) : numerador.prevista(empresa, semMilhao);
    }
    return j.numero_nota_inicial;
}

// Neither the counter nor the window's number moves here; marking the invoice does that. Because
// the invoice is named in the document, grava refuses the renumbering if another workstation has
// printed or removed it.
void atualizaTitulos(NotaFaturada& j, Numerador& numerador, double nota)
{
    auto& q = j.Q_Imprime_Nota;
    auto& b = j.Q_Atualiza_Titulo;
    b.close();
    b.paramByName("nota").setInteger(inteiro(nota));
    b.paramByName("sequencial_pedido").setValue(q.fieldValue("SEQUENCIAL_PEDIDO"));
    b.paramByName("sequencial_nota_saida").setValue(q.fieldValue("SEQUENCIAL_NOTA_SAIDA"));
    // the invoice is held before its titles, as the undo of its billing holds them: one waits
    // for the other instead of each holding what the other needs
    numerador.grava({nota, q.fieldValue("CODIGO_EMPRESA"), q.fieldValue("SEQUENCIAL_NOTA_SAIDA")}, b);
}

// The flag must suit the block: with true, marca also binds serie and especie, so the statement
// needs those two parameters.
void marcaNotaC(NotaFaturada& j, Numerador& numerador, double nota) { marca(j, numerador, j.Q_Atualiza_NotaC, nota, true); }
void marcaNota(NotaFaturada& j, Numerador& numerador, double nota) { marca(j, numerador, j.Q_Atualiza_Nota, nota, false); }

void portaDoTipoFaturamento(NotaFaturada& j, print::MatrixPrinter& p, const std::string& prg)
{
    auto& q = j.Q_Imprime_Nota;
    std::string especie = rtl::trim(q.fieldByName("ESPECIE").asString());
    std::string categoria = rtl::trim(q.fieldByName("CATEGORIA_PEDIDO_NOTA").asString());
    // Both codes have to match: NS with 99 gives 4, NA with 150 gives 5, and a crossed pair such
    // as NS with 150 falls back to 3.
    int tipo = especie == "NS" && categoria == "99" ? 4 : especie == "NA" && categoria == "150" ? 5 : 3;
    auto porta = U_KALDO::detail::abre(
        {" SELECT " + programa(prg) + "porta_impressora FROM KALDO_VEN.TIPO_FATURAMENTO ",
         "  WHERE id_tipo_faturamento = :tipo_faturamento "},
        {{"tipo_faturamento", tipo}});
    if (porta->isEmpty()) {
        ui::messageDlg("Não há cadastro de porta para impressão para o tipo de faturamento.", ui::MsgType::Warning,
                       ui::Buttons_OK);
        abortaSilencioso();
    }
    p.PortaComunicacao = rtl::trim(porta->fieldByName("porta_impressora").asString());
}

// Serie::Obrigatoria treats a missing parameter row and a null series alike: a warning, then the
// run ends. Otherwise the company's series counts when its numbering control is nonzero, and it
// may then be null; without that control the series is "1".
data::Value serieDaEmpresa(NotaFaturada& j, Serie s, const std::string& prg)
{
    auto& q = j.Q_Imprime_Nota;
    auto par = U_KALDO::detail::abre(
        {"select " + programa(prg) + "controla_numeracao_nota, serie from kaldo_ven.parametros ",
         " where codigo_empresa = :empresa "},
        {{"empresa", q.fieldValue("CODIGO_EMPRESA")}});
    const bool temLinha = !par->isEmpty();
    if (s == Serie::Obrigatoria) {
        data::Value serie = temLinha ? par->fieldValue("SERIE") : data::Value();
        if (serie.isNull()) {
            ui::messageDlg("É necessário informar a Série no Cadastro de Parâmetros de Vendas, na aba Faturamento, "
                           "para a empresa " + q.fieldByName("CODIGO_EMPRESA").asString() + ".",
                           ui::MsgType::Warning, ui::Buttons_OK);
            abortaSilencioso();
        }
        return serie;
    }
    if (temLinha && par->fieldByName("CONTROLA_NUMERACAO_NOTA").asFloat() != 0) return par->fieldValue("SERIE");
    return data::Value("1");
}

// Marks without a Numerador. The COMMIT inside the block ends the session's transaction, with
// whatever else is pending in it, so a later rollback cannot take this mark back. Call it when
// nothing before it may still need undoing.
void marcaPropria(NotaFaturada& j, const data::Value& serie, const std::string& prg)
{
    auto& q = j.Q_Imprime_Nota;
    U_KALDO::detail::executa(
        {" BEGIN ", " UPDATE " + programa(prg) + "KALDO_MAT.NOTA_SAIDA ", "    SET SITUACAO = 'I', ",
         "        SERIE    = :serie  ", "  WHERE SEQUENCIAL_NOTA_SAIDA = :sequencial_nota_saida; ",
         " UPDATE " + programa(prg) + "KALDO_VEN.PEDIDO ", "    SET DATA_IMPRESSAO_NOTA = SYSDATE ",
         "  WHERE SEQUENCIAL_PEDIDO = :sequencial_pedido; ", " COMMIT; ", " END; "},
        {{"serie", serie.isNull() ? serie : data::Value(data::valueAsString(serie))},
         {"sequencial_nota_saida", q.fieldValue("SEQUENCIAL_NOTA_SAIDA")},
         {"sequencial_pedido", q.fieldValue("SEQUENCIAL_PEDIDO")}});
}

void marcaPropria(NotaFaturada& j, Serie s) { marcaPropria(j, serieDaEmpresa(j, s)); }

void abreObservacao(NotaFaturada& j, const data::Value& sequencialNotaSaida)
{
    // A query the layout did not open counts as 0, so such a layout gets the Q_Observacao_MetodoC
    // text without having to open the two checks.
    auto contagem = [](data::Query& q, const char* campo) {
        if (!q.active()) return 0.0;
        return q.fieldByName(campo).asFloat();
    };
    auto& o = j.Q_Observacao;
    o.close();
    o.sql.clear();
    if (contagem(j.Q_VerificaZazadari, "quantidade") > 0 || contagem(j.Q_VerificaDistribuicao, "Quantidade") > 0)
        o.sql = j.Q_ObservacaoZazadari.sql;
    else
        o.sql = j.Q_Observacao_MetodoC.sql;
    o.paramByName("sequencial_nota_saida").setValue(sequencialNotaSaida);
    o.open();
}

// Has to run before caixaFrete, which reads both queries. The parameters are those of the
// session's current company, not of the invoice's CODIGO_EMPRESA.
void abreFrete(NotaFaturada& j, const data::Value& sequencialNotaSaida, const data::Value& tipoFrete)
{
    j.Q_Parametros.close();
    j.Q_Parametros.paramByName("codigo_empresa").setValue(U_KALDO::CurrentCompany());
    j.Q_Parametros.open();
    j.Q_Frete.close();
    j.Q_Frete.paramByName("sequencial_nota_saida").setValue(sequencialNotaSaida);
    j.Q_Frete.paramByName("tipo_frete").setValue(tipoFrete);
    j.Q_Frete.open();
}

// An empty query counts as 0. The freight is hidden when the company does not print it and the
// type is not 1: setting 0 with type 2 prints "0,00", setting 0 with type 1 prints the amount, and
// setting 1 prints it for whatever type.
std::string caixaFrete(NotaFaturada& j)
{
    double imprime = j.Q_Parametros.isEmpty() ? 0 : j.Q_Parametros.fieldByName("imprime_frete_nota").asFloat();
    double tipo = j.Q_Frete.isEmpty() ? 0 : j.Q_Frete.fieldByName("tipo_frete").asFloat();
    if (imprime == 0 && tipo != 1) return "0,00";
    return fmt("###,###,##0.00", j.Q_Imprime_Nota.fieldByName("frete").asFloat());
}

std::string fmt(const char* mask, double value) { return rtl::formatFloat(mask, value); }

std::string direita(const char* mask, double value, int largura)
{
    return NotaFaturada::RetRec(fmt(mask, value), largura);
}

// Type J is cut as 14 digits, 12345678000195 to 12.345.678/0001-95; other types are cut as 11,
// 12345678909 to 123.456.789-09. The length is not checked: an empty value still yields the
// punctuation. Leading blanks would shift the cuts, which aparar prevents.
std::string documentoCliente(const std::string& tipoPessoa, const std::string& cgc, bool aparar)
{
    std::string c = aparar ? rtl::trim(cgc) : cgc;
    if (tipoPessoa == "J")
        return rtl::copy(c, 1, 2) + "." + rtl::copy(c, 3, 3) + "." + rtl::copy(c, 6, 3) + "/" + rtl::copy(c, 9, 4) +
               "-" + rtl::copy(c, 13, 2);
    return rtl::copy(c, 1, 3) + "." + rtl::copy(c, 4, 3) + "." + rtl::copy(c, 7, 3) + "-" + rtl::copy(c, 10, 2);
}

// 5102 becomes 5.102. At most 15 characters follow the point, and an empty code leaves the point
// alone.
std::string naturezaFormatada(const std::string& codigo)
{
    std::string c = rtl::trim(codigo);
    return rtl::copy(c, 1, 1) + "." + rtl::copy(c, 2, 15);
}

// The exemption needs the validation flag, a SUFRAMA number and an expiry date; lacking one of
// them means not exempt. An invoice issued exactly at the expiry value still counts.
bool isentoSuframa(const data::Query& q)
{
    if (q.fieldByName("VALIDA_SUFRAMA").asFloat() == 0) return false;
    if (q.fieldByName("SUFRAMA").isNull()) return false;
    const auto& validade = q.fieldByName("DATA_VALIDADE_SUFRAMA");
    if (validade.isNull()) return false;
    return q.fieldByName("DATA_EMISSAO").asDateTime().value <= validade.asDateTime().value;
}

// A null date gives an empty text, so the box stays blank instead of showing a converted zero
// date.
std::string data(const data::Query& q, const char* campo)
{
    const auto& f = q.fieldByName(campo);
    return f.isNull() ? std::string() : rtl::dateToStr(f.asDateTime());
}

// A negative n returns the whole text; otherwise at most n characters are kept.
std::string texto(const data::Query& q, const char* campo, int n)
{
    std::string t = q.fieldByName(campo).asString();
    return n < 0 ? t : rtl::copy(t, 1, n);
}

// Keeps the order and the repeats of the list and skips blank items: "12, 15,,18" gives 12, 15 and
// 18, and an empty list gives none. An item that is not an integer throws, so callers must expect
// the exception.
std::vector<std::int64_t> notasDaLista(const std::string& clausulaIn)
{
    std::vector<std::int64_t> notas;
    std::size_t inicio = 0;
    // The last item has no comma after it: fim becomes the size, and inicio one past it ends the
    // loop.
    while (inicio <= clausulaIn.size()) {
        std::size_t fim = clausulaIn.find(',', inicio);
        if (fim == std::string::npos) fim = clausulaIn.size();
        std::string item = rtl::trim(clausulaIn.substr(inicio, fim - inicio));
        if (!item.empty()) {
            std::int64_t n;
            if (!rtl::tryStrToInt64(item, n)) throw rtl::Exception("Lista de notas inválida: " + item);
            notas.push_back(n);
        }
        inicio = fim + 1;
    }
    return notas;
}

// Three invoices give ":nota0, :nota1, :nota2". An empty list gives NULL, so that IN (NULL)
// remains valid SQL and matches no row.
std::string listaDeNotas(const std::vector<std::int64_t>& notas)
{
    std::string lista;
    for (std::size_t k = 0; k < notas.size(); ++k) lista += (k ? ", :nota" : ":nota") + std::to_string(k);
    return lista.empty() ? "NULL" : lista;
}

// Must get the same list that built the statement through listaDeNotas, because the parameter
// names come from the positions in it.
void ligaNotas(data::Query& q, const std::vector<std::int64_t>& notas)
{
    for (std::size_t k = 0; k < notas.size(); ++k) q.paramByName("nota" + std::to_string(k)).setInteger(notas[k]);
}

// quantidade must not be negative: the cast to an unsigned size would turn it into an enormous
// length.
void asteriscos(print::MatrixPrinter& p, std::initializer_list<Asteriscos> riscos)
{
    for (const Asteriscos& r : riscos) p.Imp(r.linha, r.coluna, std::string(std::size_t(r.quantidade), '*'));
}

// Fills the value boxes with asterisks at fixed places of this form. The loops cover the two
// totals rows, five boxes each; the list that follows covers the carrier and volumes lines. The
// positions must move together with the layout that uses the form.
void anulaCaixasBelvrin(print::MatrixPrinter& p)
{
    for (int l : {42, 44})
        for (int c : {14, 40, 63, 93, 123}) asteriscos(p, {{l, c, 6}});
    asteriscos(p, {{47, 6, 16}, {47, 82, 3}, {47, 87, 8}, {47, 102, 3}, {47, 114, 8}, {49, 6, 16}, {49, 65, 16},
                   {49, 102, 3}, {49, 114, 9}, {51, 6, 3}, {51, 28, 5}, {51, 103, 7}, {51, 127, 7}});
}

void anulaCaixasZentrel(print::MatrixPrinter& p)
{
    for (int l : {47, 49})
        for (int c : {2, 20, 36, 50, 67}) asteriscos(p, {{l, c, 10}});
    asteriscos(p, {{52, 2, 20}, {52, 53, 10}, {52, 63, 2}, {52, 67, 10}, {54, 2, 20}, {54, 44, 20}, {54, 63, 2},
                   {54, 67, 10}, {56, 2, 2}});
    for (int c : {15, 33, 44, 57, 71}) asteriscos(p, {{56, c, 10}});
}

void anulaCaixasCorvash(print::MatrixPrinter& p)
{
    for (int l : {60, 63})
        for (int c : {3, 40, 77, 115, 145}) asteriscos(p, {{l, c, 10}});
    asteriscos(p, {{67, 3, 20}, {67, 89, 2}, {67, 105, 10}, {67, 124, 2}, {67, 135, 10}, {69, 3, 20}, {69, 75, 20},
                   {69, 124, 2}, {69, 135, 10}, {72, 3, 2}});
    for (int c : {30, 45, 75, 105, 150}) asteriscos(p, {{72, c, 10}});
}

// frete is the width of the run at column 58. The next run on that line starts at column 60, so 2
// fills the gap exactly and a larger width overlaps it.
void anulaCaixasMivrel(print::MatrixPrinter& p, int frete)
{
    for (int l : {42, 44})
        for (int c : {8, 24, 50, 70, 82}) asteriscos(p, {{l, c, 6}});
    asteriscos(p, {{47, 4, 16}, {47, 58, frete}, {47, 60, 8}, {47, 75, 3}, {49, 4, 16}, {49, 48, 16}, {49, 71, 3},
                   {49, 75, 9}, {51, 10, 3}, {51, 20, 5}, {51, 72, 7}, {51, 85, 7}});
}

const char* const REGISTRO_MIVREL = "REG. MAPA SP-12345-6";

// The statement is cut by position, not at words, so a word may continue in the next piece. A
// change to the text shifts the later cuts.
std::vector<std::string> declaracaoEmbalagem()
{
    const std::string texto =
        std::string("Declaramos que o(s) produto(s) está(ao) adequadamente embalado(s) e acondicionado(s) para suportar ") +
        "os riscos de carregamento, transporte, descarga e transbordo conf. Legislação em vigor." +
        "Siga as instruções contidas no rotulo e bula. LOCAL DE DEVOLUCAO DE EMBALAGEM VAZIA:" +
        "Central de Recebimento de Embalagens Vazias - Rod. SP-330, km 212, Ribeirão Preto/SP - agendar: (16) 3610-0000";
    std::vector<std::string> pedacos;
    // Gives seven pieces: six of 60 characters, starting at 1, 61 and so on to 301, and one of up
    // to 40 from 361. Text beyond position 400 would be dropped.
    for (int inicio = 1; inicio <= 361; inicio += 60) pedacos.push_back(rtl::copy(texto, inicio, inicio == 361 ? 40 : 60));
    return pedacos;
}

// Does not return: it ends in an exception, so nothing after the call in the layout is printed.
void itensDemais()
{
    // The run stops: what it wrote (its numbers, marks, renumbered titles, the counter's lock)
    // is rolled back before the refusal waits on the clerk.
    data::Database::byName("Data_Base").rollbackActive();
    ui::messageDlg("A nota possui mais itens que o permitido!", ui::MsgType::Information, ui::Buttons_OK);
    abortaSilencioso();
}

// Ends the run with an exception that carries no text of its own; whoever calls it shows the
// reason first.
void abortaSilencioso() { throw rtl::Abort(); }

// Returns how many lines the text moved down, which a caller adds to its own line. "A\r\nB" prints
// A on linha and B on the next and returns 1; with a closing break it returns 2, the line after B.
// Without a carriage return the text is printed whole and the result is 0.
int textoQuebrado(print::MatrixPrinter& p, int linha, int coluna, const std::string& texto)
{
    std::string t = Rotinas::RemoveCaracteresEspeciais(texto);
    if (t.find('\r') == std::string::npos) {
        p.Imp(linha, coluna, t);
        return 0;
    }
    // Line feeds go so that a CR LF pair counts as one break; the carriage return alone splits the
    // text and is sent along with its piece.
    t = rtl::stringReplace(t, "\n", "", rtl::ReplaceAll);
    int linhas = 0;
    std::size_t inicio = 0, cr;
    while ((cr = t.find('\r', inicio)) != std::string::npos) {
        p.Imp(linha + linhas, coluna, t.substr(inicio, cr + 1 - inicio));
        ++linhas;
        inicio = cr + 1;
    }
    if (inicio < t.size()) p.Imp(linha + linhas, coluna, t.substr(inicio));
    return linhas;
}

// The name line takes name, freight type, plate and document at its four columns; the address line
// takes address, city, state and state registration. The document arrives ready to print, for
// instance from cgcTransportadora, and is not formatted here.
void caixaTransportadora(print::MatrixPrinter& p, const data::Query& q, int linhaNome,
                         const std::array<int, 4>& colunasNome, int linhaEndereco,
                         const std::array<int, 4>& colunasEndereco, const std::string& cgc)
{
    p.Imp(linhaNome, colunasNome[0], texto(q, "RAZAO_SOCIAL_TRANSPORTADORA"));
    p.Imp(linhaNome, colunasNome[1], texto(q, "TIPO_FRETE"));
    p.ImpF(linhaNome, colunasNome[2], texto(q, "PLACA_VEICULO"), {print::Fonte::comp12});
    p.Imp(linhaNome, colunasNome[3], cgc);
    p.Imp(linhaEndereco, colunasEndereco[0], texto(q, "ENDERECO_TRANSPORTADORA"));
    p.Imp(linhaEndereco, colunasEndereco[1], texto(q, "CIDADE_TRANSPORTADORA"));
    p.Imp(linhaEndereco, colunasEndereco[2], texto(q, "UF_TRANSPORTADORA"));
    p.Imp(linhaEndereco, colunasEndereco[3], texto(q, "INSCRICAO_ESTADUAL_TRANSP"));
}

// Prints the customer box at the places in c. A field with largura 0 is not cut, and one without a
// font uses the printer's current one.
void imprimeCaixaCliente(print::MatrixPrinter& p, const data::Query& q, const CaixaCliente& c, bool aparaDocumento)
{
    auto imp = [&p](const Campo& f, const std::string& t) {
        std::string s = f.largura > 0 ? rtl::copy(t, 1, f.largura) : t;
        if (f.fonte.empty()) p.Imp(f.linha, f.coluna, s);
        else p.ImpF(f.linha, f.coluna, s, f.fonte);
    };
    const bool estrangeiro = texto(q, "TIPO_PESSOA") == "E";
    // This field has a cut even when largura is 0: 40 characters. With a width given, the whole
    // text is passed on and imp does the cutting.
    imp(c.descricaoNatureza, texto(q, "DESCRICAO_NATUREZA_OPERACAO", c.descricaoNatureza.largura > 0 ? -1 : 40));
    imp(c.codigoNatureza, naturezaFormatada(texto(q, "CODIGO_NATUREZA_OPERACAO")));
    imp(c.nome, texto(q, "NOME_CLIENTE"));
    // A customer of type E gets a fixed zero document here and "ISENTO" as state registration
    // below, whatever the row holds.
    imp(c.documento, estrangeiro ? "00.000.000/0000-00"
                            : documentoCliente(texto(q, "TIPO_PESSOA"), texto(q, "CGC_CLIENTE"), aparaDocumento));
    imp(c.emissao, data(q, "DATA_EMISSAO"));
    imp(c.endereco, texto(q, "ENDERECO_CLIENTE"));
    imp(c.bairro, texto(q, "BAIRRO_CLIENTE"));
    imp(c.cep, texto(q, "CEP_CLIENTE"));
    imp(c.saida, data(q, "DATA_SAIDA"));
    imp(c.cidade, texto(q, "CIDADE_CLIENTE"));
    imp(c.fone, texto(q, "FONE_CLIENTE"));
    imp(c.uf, texto(q, "UF_CLIENTE"));
    imp(c.inscricao, estrangeiro ? "ISENTO" : texto(q, "INSCRICAO_ESTADUAL_CLIENTE"));
}

// An entry is line, column, width and fonts. The 0 in {11, 28, 0, ...} means no cut and is there
// to reach the font. The entries are matched by position, so their order must follow the fields of
// CaixaCliente.
const CaixaCliente CAIXA_ZENTREL{{11, 2, 40, {print::comp17}}, {11, 28, 0, {print::comp20}},
                                 {14, 2, 94, {print::comp17}},   {14, 53},
                                 {14, 73},                       {16, 2, 77, {print::comp17}},
                                 {16, 49, 23, {print::comp17}},  {16, 62},
                                 {16, 73},                       {18, 2},
                                 {18, 38, 0, {print::comp17}},   {18, 49},
                                 {18, 53}};
const CaixaCliente CAIXA_CORVASH{{11, 2, 40}, {11, 62}, {15, 2},   {15, 110}, {15, 151}, {17, 2}, {17, 90},
                                 {17, 130},   {17, 151}, {20, 2}, {20, 75},  {20, 103},  {20, 115}};

// A lone "." and documents of a type other than J or F are returned as stored; the rest are
// formatted as CNPJ or CPF.
std::string cgcTransportadora(const data::Query& q)
{
    std::string cgc = texto(q, "cgc_transportadora");
    std::string tipo = texto(q, "tipo_pessoa_transp");
    if (cgc == "." || (tipo != "J" && tipo != "F")) return cgc;
    // The formatting works on a copy, so that the stored text is intact for the fallback.
    std::string formatado = cgc;
    try {
        return tipo == "J" ? Rotinas::FormataCNPJ(formatado) : Rotinas::FormataCPF(formatado);
    } catch (const rtl::ConvertError&) {
        return cgc;   // no digit to format: printed as stored
    }
}

// A zero quantity leaves its box blank, while the two weights are printed even when they are zero.
void caixaVolumes(print::MatrixPrinter& p, const data::Query& q, int linha, const std::array<int, 5>& colunas)
{
    if (q.fieldByName("QUANTIDADE_VOLUMES").asFloat() != 0) p.Imp(linha, colunas[0], texto(q, "QUANTIDADE_VOLUMES"));
    p.Imp(linha, colunas[1], texto(q, "ESPECIE_VOLUMES"));
    p.Imp(linha, colunas[2], texto(q, "MARCA"));
    p.Imp(linha, colunas[3], fmt("###.00", q.fieldByName("PESO_BRUTO").asFloat()));
    p.Imp(linha, colunas[4], fmt("###.00", q.fieldByName("PESO_LIQUIDO").asFloat()));
}

// Prints five amounts on the tax row and five on the value row. Without substituicao the two ICMS
// ST boxes show "0,00" instead of the row's amounts; the second box of the value row is fixed at
// "0,00".
void caixaTotais(print::MatrixPrinter& p, NotaFaturada& j, int linhaImpostos, const std::array<int, 5>& colunasImpostos,
                 int linhaValores, const std::array<int, 5>& colunasValores, bool substituicao)
{
    auto& q = j.Q_Imprime_Nota;
    auto valor = [&](const char* campo) { return fmt("###,###,##0.00", q.fieldByName(campo).asFloat()); };
    const auto& c1 = colunasImpostos;
    const auto& c2 = colunasValores;
    p.Imp(linhaImpostos, c1[0], valor("BASE_ICMS"));
    p.Imp(linhaImpostos, c1[1], valor("IMPOSTO_ICMS"));
    p.Imp(linhaImpostos, c1[2], substituicao ? valor("BASE_ICMS_SUBSTITUICAO") : "0,00");
    p.Imp(linhaImpostos, c1[3], substituicao ? valor("IMPOSTO_ICMS_SUBSTITUICAO") : "0,00");
    p.Imp(linhaImpostos, c1[4], valor("TOTAL_PRODUTOS"));
    // caixaFrete reads Q_Parametros and Q_Frete, so abreFrete must have been called for this
    // invoice before its totals.
    p.Imp(linhaValores, c2[0], caixaFrete(j));
    p.Imp(linhaValores, c2[1], "0,00");
    p.Imp(linhaValores, c2[2], valor("DESPESAS_ACESSORIAS"));
    p.Imp(linhaValores, c2[3], valor("VALOR_TOTAL_IPI"));
    p.Imp(linhaValores, c2[4], valor("VALOR_TOTAL"));
}

// For forms whose two rows share the same five columns.
void caixaTotais(print::MatrixPrinter& p, NotaFaturada& j, int linhaImpostos, int linhaValores,
                 const std::array<int, 5>& colunas, bool substituicao)
{
    caixaTotais(p, j, linhaImpostos, colunas, linhaValores, colunas, substituicao);
}

// Sets the sheet and opens the print query, but leaves Abrir and Setup of the printer to others.
// On return the query stands on the first invoice, or at its end when none was found, so a caller
// can loop at once.
void abreFormulario(NotaFaturada& j, int linhas, int colunas, print::TamanhoLPP lpp)
{
    auto& p = j.RDprint;
    p.TamanhoQteLinhas = linhas;
    p.TamanhoQteColunas = colunas;
    p.TamanhoQteLPP = lpp;
    p.FonteTamanhoPadrao = print::S20cpp;
    p.UsaGerenciadorImpr = true;
    abreImpressao(j);
}

// Returns pairs of classification code and NCM. DISTINCT makes a classification shared by several
// items appear once, and products without one drop out in the join. The statement has no ORDER BY,
// so a layout must not count on the order.
std::vector<std::pair<std::string, std::string>> classificacoesDaNota(const data::Query& q, const std::string& prg)
{
    std::vector<std::pair<std::string, std::string>> classificacoes;
    auto c = U_KALDO::detail::abre(
        {" SELECT /*PRG#" + prg + "*/ DISTINCT CF.Codigo_Classificacao Codigo_Classificacao, ",
         "        CF.CODIGO_NCM Classificacao_Fiscal ", "   FROM Kaldo_Fis.Classificacao_Fiscal CF, ",
         "        KALDO_VEN.PRODUTO P, ", "        KALDO_VEN.ITEM_SAIDA_PRODUTO NS ",
         "  WHERE CF.Id_Classificacao_Fiscal          = P.Id_Classificacao_Fiscal ",
         "    AND P.Sequencial_Produto                = NS.Sequencial_Produto ",
         "    AND NS.SEQUENCIAL_NOTA_SAIDA            = :SEQ_NOTA "},
        {{"SEQ_NOTA", q.fieldValue("SEQUENCIAL_NOTA_SAIDA")}});
    for (c->first(); !c->eof(); c->next())
        classificacoes.emplace_back(c->fieldByName("Codigo_Classificacao").asString(),
                                    c->fieldByName("Classificacao_Fiscal").asString());
    return classificacoes;
}

} // namespace printing::frame

namespace printing {

// Meant to run before printing starts: it returns quietly when the chosen invoices still exist,
// and otherwise names the missing ones and throws Abort. The set merges both sources, so an
// invoice missing from both is named once, in ascending order.
void confereNotasExistem(void* F_Nota_Faturada)
{
    NotaFaturada& j = janelaDe(F_Nota_Faturada);
    // the invoices chosen: key 0, and the window's comma list that some layouts read
    std::set<std::int64_t> faltam;
    auto chave = U_KALDO::detail::abre({"SELECT C.NUMERO FROM KALDO.CLAUSULA_IN C WHERE C.CHAVE = 0",
                                        "   AND NOT EXISTS (SELECT 1 FROM KALDO_MAT.NOTA_SAIDA N",
                                        "                    WHERE N.SEQUENCIAL_NOTA_SAIDA = C.NUMERO)"},
                                       {});
    for (chave->first(); !chave->eof(); chave->next()) faltam.insert(chave->fields()[0]->asInteger());
    std::vector<std::int64_t> lista;
    try {
        lista = frame::notasDaLista(j.clausula_in);
    } catch (const rtl::Exception&) {
        lista.clear();   // the layout that reads the list says so itself
    }
    // SQL returns the invoices that exist, so the missing ones are what the list has beyond them:
    // with 10, 11 and 12 chosen and 10 and 12 found, 11 is reported.
    if (!lista.empty()) {
        data::Query q("Data_Base");
        q.sql = {"SELECT SEQUENCIAL_NOTA_SAIDA FROM KALDO_MAT.NOTA_SAIDA",
                 " WHERE SEQUENCIAL_NOTA_SAIDA IN (" + frame::listaDeNotas(lista) + ")"};
        frame::ligaNotas(q, lista);
        q.open();
        std::set<std::int64_t> existem;
        for (q.first(); !q.eof(); q.next()) existem.insert(q.fields()[0]->asInteger());
        q.close();
        for (std::int64_t n : lista)
            if (!existem.count(n)) faltam.insert(n);
    }
    if (faltam.empty()) return;
    std::string numeros;
    for (std::int64_t n : faltam) numeros += (numeros.empty() ? "" : ", ") + std::to_string(n);
    // Chooses between the singular and plural wording of the message.
    const bool uma = faltam.size() == 1;
    ui::messageDlg(std::string(uma ? "A nota de sequencial " : "As notas de sequencial ") + numeros +
                       (uma ? " não existe mais" : " não existem mais") +
                       ": o faturamento foi desfeito em outra estação. Nada foi impresso; atualize a lista de notas "
                       "e, com o romaneio faturado de novo, imprima as notas novas.",
                   ui::MsgType::Error, ui::Buttons_OK);
    throw rtl::Abort();
}

} // namespace printing
