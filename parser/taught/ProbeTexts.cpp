// Each row is a real layout of its issuer, with the person's name masked and the shop made up.

#include "parser/taught/ProbeTexts.h"

namespace taught {

namespace {

// tryOnProbes runs a freshly taught layout against these rows in order and stops at the first one
// it must not take. The grouping below is for the reader only: whether a row is a notice or a
// refusal is decided by textSigns from its text, so a new row has to be worded so that those rules
// judge it as meant. The sender matters for the approvals, since a layout may take those of its
// own sender family but no others. The texts are kept as received, with the "[Web발신]" line,
// because tryOnProbes passes them through preparedText.
constexpr ProbeText kProbes[] = {
    // approvals
    {u"KB lines", u"15881688", u"[Web발신]\nKB국민카드1*2*승인\n홍*동님\n12,500원 일시불\n10/01 12:31\n스타벅스\n누적1,234,560원"},
    {u"KB one line", u"15881688", u"[Web발신] KB국민카드1*3*승인 홍*동 5,500원 일시불 08/13 13:22 스타벅스강남"},
    {u"KB check", u"15881688", u"[Web발신] KB국민체크(9876) 홍*동 08/29 13:05 15,000원 이마트트레이더스"},
    {u"Shinhan one line", u"15447200", u"신한카드(1234)승인 홍*동 12,000원(일시불)10/05 12:30 스타벅스 누적1,234,567원"},
    {u"Shinhan lines", u"15447200", u"[Web발신]\n신한카드(1234)승인 홍*동\n84,300원 일시불\n09/06 19:42\n이마트 성수\n누적1,234,567원"},
    {u"Shinhan check balance", u"15447200", u"신한체크승인 이*동(0*1*) 08/24 13:56 8,000원 동상이몽 잔액21,845,615원"},
    {u"Samsung lines", u"15888900", u"[Web발신]\n삼성카드 승인 홍*동\n33,000원 일시불\n08/13 20:11\n이마트성수\n누적 1,234,567원"},
    {u"Samsung one line", u"15888700", u"삼성카드승인 09/25 23:28 128,000원 일시불 (주)동원석유주유 *누적 6,250,167원"},
    {u"Hyundai lines", u"15776200", u"[Web발신]\n현대카드 M 승인\n홍*동\n4,800원 일시불\n10/01 08:12\nGS25\n누적 512,300원"},
    {u"Lotte one line", u"15888100", u"[Web발신]\n롯데카드 승인 김*겸님 52,000원 일시불 11/21 18:30 고기굽는집 누적 1,234,000원"},
    {u"Citi lines", u"15661000", u"[Web발신]\n씨티카드(1234*56*)\n홍*동님\n04/24 13:45\n일시불 12,300원\n스타벅스"},
    {u"BC one line", u"15884000", u"[Web발신]\nBC(1234)승인 홍*동 12,500원 일시불 11/08 14:23 GS25역삼점"},
    {u"Woori one line", u"15889955", u"[Web발신]\n우리(1234)승인 홍*동님 23,000원 일시불 10/11 12:20 교보문고 누적1,000,000원"},
    {u"Hana lines", u"18001111", u"[Web발신]\n하나1*8*승인 홍*동님\n15,000원 일시불\n10/12 13:41\n올리브영\n누적 150,000원"},
    {u"NH one line", u"15881600", u"[Web발신]\nNH카드1*2*승인 홍*동 7,000원 일시불 10/13 08:10 파리바게뜨 총누적 70,000원"},
    // notices and refusals
    {u"Shinhan bill", u"15447000", u"[Web발신]\n[신한카드] 결제대금 인출 안내\n- 홍*동님 결제대금(1234)\n- 120,000원 중 100,000원\n  04/24일 인출 되었습니다."},
    {u"Lotte bill", u"15888100", u"[Web발신]\n[롯데카드] 홍*동님, 4월 결제대금 120,000원 중 100,000원 04/24 출금되었습니다."},
    {u"Samsung refusal", u"15888900", u"[Web발신]\n[삼성카드]7166 10/02 09:25 네이버페이 10,900원 승인거절 이용정지카드"},
    {u"Samsung usage total", u"15888900", u"[Web발신]\n[삼성카드]8807\n10월접수 후불하이패스\n사용합계\n7,600원"},
    {u"KB advertising", u"15881688", u"(광고)[KB국민카드] 11/30 23:59까지 5,000원 할인 쿠폰 사용하세요"},
    {u"bank withdrawal", u"15881600", u"[Web발신]\n농협 출금 50,000원 10/14 09:00 352-****-1234-56 홍*동 잔액 1,234,000원"},
    {u"bank deposit", u"15889999", u"[Web발신]\n[KB]10/15 09:12 123456**789 홍*동 입금 300,000 잔액1,500,000"},
    {u"refused balance", u"15881600", u"[Web발신]\nNH카드1*2*승인거절 홍*동 7,000원 잔액부족 10/13 08:10 파리바게뜨"},
};

} // namespace

// The span points into a constant array that lives as long as the program, so callers may keep it,
// and its length follows the table when rows are added.
std::span<const ProbeText> probeTexts()
{
    return kProbes;
}

} // namespace taught
