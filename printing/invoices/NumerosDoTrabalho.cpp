/*
 * Chooses the number of the current invoice and later marks the invoice with it. numero must run
 * before marca, which relies on the propria_ it leaves behind.
 */
#include "printing/invoices/NumerosDoTrabalho.h"

namespace printing {

double NumerosDoTrabalho::numero()
{
    auto& q = j.Q_Imprime_Nota;
    propria_ = frame::jaImpressa(q) && !q.fieldByName("NOTA_SAIDA").isNull();
    if (propria_) return q.fieldByName("NOTA_SAIDA").asFloat();
    // Counted from the saved start, because marking also moves the window's number: a start of 300
    // gives 300, then 301, whether or not the job marks.
    if (j.controla_formulario != 0) return inicial_ + double(numeradas_++);
    const data::Value empresa = q.fieldValue("CODIGO_EMPRESA");
    double n;
    if (marca_) {
        // The counter follows each number taken: the company's next invoice takes the one after.
        n = numerador_.toma(empresa);
    } else {
        auto prevista = previstas_.find(data::valueAsString(empresa));
        if (prevista == previstas_.end())
            prevista = previstas_.emplace(data::valueAsString(empresa), numerador_.prevista(empresa)).first;
        n = prevista->second++;
    }
    j.numero_nota_inicial = n;
    return n;
}

void NumerosDoTrabalho::marca(double numero, bool comCategoria)
{
    if (!marca_ || propria_) return;
    if (comCategoria) frame::marcaNotaC(j, numerador_, numero);
    else frame::marcaNota(j, numerador_, numero);
}

} // namespace printing
