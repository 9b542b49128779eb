#pragma once
// The reclassification webhook: which products of a document moved from one product to
// another (origin, destination, warehouse, quantity and weight), posted as JSON to the
// resource "Reclassificacao" of the integration API "VarquelWebhooks".
#include <string>

namespace integrations {

class TReclassificacao {
public:
    // "OK", or the failure's text; raises nothing. AOperacao "I" or "D"; ATipoReclassificacao
    // "OP" (a reclassification production order), "NF" (a purchase invoice), "FAT" (a billed
    // load list) or "EP" (a deboning order with composition); AJsonRetorno is handed to the
    // request ("N": the reply's status must be "OK").
    std::string Post_Reclassificacao(const std::string& AId_Reclassificacao, const std::string& AOperacao,
                                     const std::string& ATipoReclassificacao, const std::string& AJsonRetorno);
};

} // namespace integrations
