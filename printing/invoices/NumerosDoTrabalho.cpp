#include "printing/invoices/NumerosDoTrabalho.h"

#include "printing/invoices/U_ImpressaoNotaSaida.h"

namespace printing {

double NumerosDoTrabalho::numero()
{
    auto& q = j.Q_Imprime_Nota;
    if (frame::jaImpressa(q) && !q.fieldByName("NOTA_SAIDA").isNull()) return q.fieldByName("NOTA_SAIDA").asFloat();
    double n;
    if (j.controla_formulario == 0) {
        // Each company draws from its own sequence.
        const std::string empresa = data::valueAsString(q.fieldValue("CODIGO_EMPRESA"));
        auto proxima = proximas_.find(empresa);
        if (proxima == proximas_.end()) proxima = proximas_.emplace(empresa, frame::numeroNota(j)).first;
        n = proxima->second++;
        j.numero_nota_inicial = n;
    } else {
        n = j.numero_nota_inicial + double(marcas_.size());
    }
    marcas_.push_back({q.fieldValue("SEQUENCIAL_NOTA_SAIDA"), q.fieldValue("SEQUENCIAL_PEDIDO"),
                       q.fieldValue("CODIGO_EMPRESA"), q.fieldValue("SERIE_CATEGORIA"),
                       q.fieldValue("ESPECIE_CATEGORIA"), n});
    return n;
}

void NumerosDoTrabalho::marca(bool comCategoria)
{
    for (const Marca& m : marcas_) {
        auto& b = comCategoria ? j.Q_Atualiza_NotaC : j.Q_Atualiza_Nota;
        b.close();
        b.paramByName("nota").setInteger(static_cast<long long>(m.numero));
        b.paramByName("empresa").setValue(m.empresa);
        b.paramByName("sequencial_pedido").setValue(m.pedido);
        b.paramByName("sequencial_nota_saida").setValue(m.sequencial);
        if (comCategoria) {
            b.paramByName("serie").setValue(m.serie);
            b.paramByName("especie").setValue(m.especie);
        }
        b.execSql();
        if (j.controla_formulario > 0) j.numero_nota_inicial += 1;
    }
    marcas_.clear();
}

} // namespace printing
