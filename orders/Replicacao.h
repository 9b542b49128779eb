#pragma once
// Statements run with the database's replication mode switched on, and off again also when
// they fail.
#include <functional>

namespace orders {

void comReplicacao(const std::function<void()>& passos);

} // namespace orders
