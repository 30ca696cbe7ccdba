#include "horloge.h"

#include <chrono>

namespace chromacode {

std::uint32_t HeureSystemeUtc()
{
    using namespace std::chrono;
    const auto maintenant = time_point_cast<milliseconds>(system_clock::now());
    const auto jour = floor<days>(maintenant);
    return static_cast<std::uint32_t>((maintenant - jour).count());
}

} // namespace chromacode
