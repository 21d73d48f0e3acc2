/*
 * Registers a new camp in two steps tied together by a ticket. createOtp checks the number, limits
 * how often tickets are asked for and keeps a ticket in the shared state. signUp takes that ticket
 * out again, compares it with the number sent, creates the camp and queues the login. The password
 * goes out by SMS and is in neither reply.
 */
#include "camp/sign_up_desk.h"

#include "camp/new_camp.h"
#include "camp/request_fields.h"
#include "camp/sms_outbox.h"
#include "crypto/random_text.h"

#include <algorithm>
#include <chrono>

namespace curavel::camp {

using Json = nlohmann::ordered_json;

namespace {
constexpr auto kTicketLifetime = std::chrono::minutes(10);
}

SignUpDesk::SignUpDesk(tenancy::CampRegistry &registry, store::SharedState &state, bool enabled)
    : m_registry(registry),
      m_enabled(enabled),
      m_state(state),
      m_requests(state, "sign-up", 5, std::chrono::hours(1), std::chrono::hours(1), std::chrono::hours(1))
{}

void SignUpDesk::requireOpen() const
{
    if (!m_enabled)
        notAcceptable("Sign Up Is Closed");
}

Json SignUpDesk::createOtp(const Json &body, const std::string &remoteAddress)
{
    requireOpen();
    const std::string countryCode = requiredText(body, "countryCode", 4);
    const std::string contact = requiredText(body, "regContact", 15);
    if (!isCountryCode(countryCode) || !isContactNumber(contact))
        notAcceptable("Invalid Contact Number");
    if (m_registry.findByContact(countryCode, contact))
        notAcceptable("This Contact Already Has A Camp");
    const std::string numberKey = "number " + countryCode + contact;
    const std::string addressKey = "address " + remoteAddress;
    // The longer wait holds, so a fresh number does not help an address that has used up its
    // requests, nor the other way round.
    const auto wait = std::max(m_requests.wait(numberKey), m_requests.wait(addressKey));
    if (wait > auth::AttemptLimiter::Clock::duration::zero())
        throw Refusal(429, "NotAcceptableError: Too Many Requests, Try Again Later", auth::secondsToWait(wait));
    // Counted only here, so requests refused above do not use up the allowance.
    m_requests.count(numberKey);
    m_requests.count(addressKey);

    const std::string ticket = crypto::randomHex(16);
    const std::int64_t nowMs = store::nowMilliseconds();
    m_state.forgetTickets(nowMs);
    // The expiry is an absolute time in milliseconds: ten minutes add 600000 to nowMs.
    m_state.addTicket(ticket, {countryCode, contact, nowMs + std::chrono::milliseconds(kTicketLifetime).count()});
    return {{"_id", ticket}};
}

std::string SignUpDesk::signUp(const Json &body)
{
    requireOpen();
    NewCamp camp;
    camp.countryCode = requiredText(body, "countryCode", 4);
    camp.contact = requiredText(body, "regContact", 15);
    const std::string ticketId = requiredText(body, "otpId", 64);
    // Single use, whatever happens next.
    const auto ticket = m_state.takeTicket(ticketId);
    // createOtp checked the number's format before it made the ticket, so equality with the ticket
    // stands in for those checks here.
    if (!ticket || ticket->expiresMs < store::nowMilliseconds() || ticket->countryCode != camp.countryCode ||
        ticket->contact != camp.contact)
        notAcceptable("Sign Up Session Expired, Start Again");
    // From here on a refusal costs the ticket, and the user has to start again with createOtp.
    camp.businessName = requiredText(body, "businessName");
    camp.businessEmail = requiredText(body, "businessEmail", 120);
    if (camp.businessEmail.find('@') == std::string::npos)
        notAcceptable("Invalid Camp Email-Id");
    camp.address = requiredText(body, "businessAddress", 300);
    camp.state = requiredText(body, "businessState", 100);
    camp.country = requiredText(body, "businessCountry", 100);
    camp.referralCode = optionalText(body, "referralCode", 50);
    camp.adminUserName = camp.contact;
    camp.adminPassword = crypto::randomPassword(10);
    createCamp(m_registry, camp);
    // Queued after createCamp, so an exception there sends no login.
    queueSms(m_registry.dataFolder(), "+" + camp.countryCode + camp.contact,
             "Curavel camp \"" + camp.businessName + "\" is ready. Master Contact: " + camp.contact +
                 ", User Name: " + camp.adminUserName + ", Password: " + camp.adminPassword);
    return "Camp Registered Successfully, Login Details Sent By SMS";
}

} // namespace curavel::camp
