// Categorisations per second on one core, as the watcher would ask for each stored expense: the
// shipped brand table beside the programs, a user's twenty rules and a memory of five hundred
// shops, over shop names taken from real card texts. Each figure is for one kind of answer, so a
// slow stage shows by itself; "Mix" cycles through all the names.
//
//   build/bin/categories_bench

#include "categories/Categoriser.h"
#include "platform/TextConvert.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

const std::u16string_view kBrandShops[] = {
    u"스타벅스강남",
    u"GS25 역삼점",
    u"세븐일레븐 별나라점",
    u"이마트 성수점",
    u"쿠팡(쿠페이)-쿠",
    u"(주)인터파크INT",
    u"카카오T택시",
    u"SK주유소",
    u"STARBUCKS COFFEE",
    u"NETFLIX.COM",
    u"교촌치킨",
    u"올리브영",
    u"배달의민족",
    u"롯데쇼핑주식회사",
    u"(주)현대홈쇼핑KMPI(일",
};
const std::u16string_view kUnknownShops[] = {u"동상이몽", u"고기굽는집", u"(주)테크노에어포트몰", u"보너스클럽"};
const std::u16string_view kRuleShops[] = {u"회사식당", u"관리사무소 3동", u"ABC학원"};

std::vector<UserRule> userRules()
{
    std::vector<UserRule> rules;
    const std::u16string_view contains[] = {u"회사식당", u"관리사무소", u"학원", u"꽃집", u"헬스"};
    std::int64_t id = 0;
    for (auto text : contains)
        rules.push_back({++id, ShopCondition::Contains, std::u16string(text), {}, {}, u"기타"});
    for (int i = 0; i < 10; ++i)
        rules.push_back({++id, ShopCondition::Is, u"동네가게" + toUtf16(std::to_string(i)), {}, {}, u"식비"});
    for (int i = 0; i < 4; ++i)
        rules.push_back({++id, ShopCondition::Matches, u"*상회" + toUtf16(std::to_string(i)) + u"*", {}, {}, u"쇼핑"});
    rules.push_back({++id, ShopCondition::None, u"", 99, {}, u"기타"});
    return rules;
}

std::vector<ShopMemoryEntry> shopMemory()
{
    std::vector<ShopMemoryEntry> memory;
    for (int i = 0; i < 500; ++i)
        memory.push_back({u"기억한가게" + toUtf16(std::to_string(i)) + u"호", u"식비"});
    return memory;
}

const Categoriser& sharedCategoriser()
{
    static const Categoriser categoriser = [] {
        auto load = loadBrandTable(brandTablePath());
        if (!load.table) {
            std::fprintf(stderr, "brand table: %s\n", describe(load.errors.front()).c_str());
            std::exit(1);
        }
        std::string error;
        auto made = Categoriser::make(userRules(), shopMemory(), *std::move(load.table), &error);
        if (!made) {
            std::fprintf(stderr, "categoriser: %s\n", error.c_str());
            std::exit(1);
        }
        return *std::move(made);
    }();
    return categoriser;
}

void categorise(benchmark::State& state, std::vector<std::u16string_view> shops)
{
    const Categoriser& categoriser = sharedCategoriser();
    std::size_t next = 0;
    for (auto _ : state) {
        auto answer = categoriser.categorise({shops[next], 4, 12500});
        benchmark::DoNotOptimize(answer);
        next = next + 1 == shops.size() ? 0 : next + 1;
    }
    state.counters["categorised/s"]
        = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

template <std::size_t N> std::vector<std::u16string_view> listOf(const std::u16string_view (&shops)[N])
{
    return {shops, shops + N};
}

std::vector<std::u16string_view> mix()
{
    std::vector<std::u16string_view> shops = listOf(kBrandShops);
    shops.insert(shops.end(), std::begin(kUnknownShops), std::end(kUnknownShops));
    shops.insert(shops.end(), std::begin(kRuleShops), std::end(kRuleShops));
    shops.push_back(u"기억한가게 17호");
    return shops;
}

} // namespace

BENCHMARK_CAPTURE(categorise, BrandTable, listOf(kBrandShops));
BENCHMARK_CAPTURE(categorise, Uncategorised, listOf(kUnknownShops));
BENCHMARK_CAPTURE(categorise, UserRules, listOf(kRuleShops));
BENCHMARK_CAPTURE(categorise, ShopMemory, std::vector<std::u16string_view> {u"기억한가게 17호", u"기억한가게 301호"});
BENCHMARK_CAPTURE(categorise, Mix, mix());

BENCHMARK_MAIN();
