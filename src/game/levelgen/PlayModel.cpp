#include "game/levelgen/PlayModel.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace Orrery::Source {

namespace {

// A ball stops this far inside the surface it runs into, so that the step reports the contact.
constexpr double ContactDepth = 0.01;
// A surface the ball moves along or away from does not stop it.
constexpr double TangentCosine = 1e-4;
// The runner's slack on fixed steps and on due times.
constexpr double StepSlack = 1e-7;
constexpr double DueSlack = 1e-9;

struct Ball {
    double x = 0.0, z = 0.0, vx = 0.0, vz = 0.0;
    std::uint32_t inside = 0;  // the fields it touched at the last step, one bit each
};

/// The earliest fraction of the move (dx, dz) from (x, z) at which a ball of radius `r` touches `box`,
/// and the surface's normal there; false when it does not within the move. A ball already touching the
/// box is stopped only while it moves into it.
bool HitBox(const ModelBox& box, double r, double x, double z, double dx, double dz, double& t, double& nx,
            double& nz, bool& corner) {
    const double left = box.x - box.hx, right = box.x + box.hx, near = box.z - box.hz, far = box.z + box.hz;
    const double length = std::sqrt(dx * dx + dz * dz);
    // Already touching: the normal from the box's nearest point (or out of the shallowest side).
    const double cx = std::clamp(x, left, right), cz = std::clamp(z, near, far);
    const double ox = x - cx, oz = z - cz;
    if (ox * ox + oz * oz < r * r) {
        double n1 = 0.0, n2 = 0.0;
        if (ox != 0.0 || oz != 0.0) {
            const double d = std::sqrt(ox * ox + oz * oz);
            n1 = ox / d;
            n2 = oz / d;
        } else {
            const double depths[4] = {x - left, right - x, z - near, far - z};
            const double normals[4][2] = {{-1.0, 0.0}, {1.0, 0.0}, {0.0, -1.0}, {0.0, 1.0}};
            const int side = static_cast<int>(std::min_element(depths, depths + 4) - depths);
            n1 = normals[side][0];
            n2 = normals[side][1];
        }
        if (n1 * dx + n2 * dz >= -TangentCosine * length) return false;
        t = 0.0;
        nx = n1;
        nz = n2;
        corner = ox != 0.0 && oz != 0.0;
        return true;
    }
    bool hit = false;
    t = 1.0;
    auto face = [&](double start, double move, double plane, double otherStart, double otherMove, double low,
                    double high, double n1, double n2) {
        if (move == 0.0) return;
        const double f = (plane - start) / move;
        if (f < 0.0 || f > t) return;
        const double other = otherStart + otherMove * f;
        if (other < low || other > high) return;
        if (n1 * dx + n2 * dz >= -TangentCosine * length) return;
        t = f;
        nx = n1;
        nz = n2;
        corner = false;
        hit = true;
    };
    face(x, dx, left - r, z, dz, near, far, -1.0, 0.0);
    face(x, dx, right + r, z, dz, near, far, 1.0, 0.0);
    face(z, dz, near - r, x, dx, left, right, 0.0, -1.0);
    face(z, dz, far + r, x, dx, left, right, 0.0, 1.0);
    const double corners[4][2] = {{left, near}, {left, far}, {right, near}, {right, far}};
    for (const auto& c : corners) {
        // |p + d f − c|² = r², the first root.
        const double px = x - c[0], pz = z - c[1];
        const double a = dx * dx + dz * dz;
        const double b = px * dx + pz * dz;
        const double q = px * px + pz * pz - r * r;
        const double disc = b * b - a * q;
        if (a == 0.0 || disc < 0.0) continue;
        const double f = (-b - std::sqrt(disc)) / a;
        if (f < 0.0 || f > t) continue;
        const double hx = (px + dx * f) / r, hz = (pz + dz * f) / r;
        if (hx * dx + hz * dz >= -TangentCosine * length) continue;
        t = f;
        nx = hx;
        nz = hz;
        corner = true;
        hit = true;
    }
    return hit;
}

/// Moves the ball by its velocity over one step, stopping inside the first wall it runs into; its
/// velocity then turns off the wall with its speed kept (the game does it as the contact is reported).
/// True when it bounced off a wall's corner.
bool Move(Ball& ball, const std::vector<ModelBox>& walls, double r, double dt) {
    const double dx = ball.vx * dt, dz = ball.vz * dt;
    double first = 1.0, nx = 0.0, nz = 0.0;
    bool hit = false, corner = false;
    for (const ModelBox& wall : walls) {
        double t = 0.0, n1 = 0.0, n2 = 0.0;
        bool c = false;
        if (HitBox(wall, r, ball.x, ball.z, dx, dz, t, n1, n2, c) && (!hit || t < first)) {
            first = t;
            nx = n1;
            nz = n2;
            corner = c;
            hit = true;
        }
    }
    if (!hit) {
        ball.x += dx;
        ball.z += dz;
        return false;
    }
    const double length = std::sqrt(dx * dx + dz * dz);
    const double inside = std::min(ContactDepth, length * (1.0 - first));
    ball.x += dx * first + dx / length * inside;
    ball.z += dz * first + dz / length * inside;
    const double speed = std::sqrt(ball.vx * ball.vx + ball.vz * ball.vz);
    const double along = ball.vx * nx + ball.vz * nz;
    const double rx = ball.vx - 2.0 * along * nx, rz = ball.vz - 2.0 * along * nz;
    const double turned = std::sqrt(rx * rx + rz * rz);
    if (turned > 0.0) {
        ball.vx = rx / turned * speed;
        ball.vz = rz / turned * speed;
    } else {
        ball.vx = ball.vz = 0.0;
    }
    return corner;
}

bool Touches(const ModelBox& box, double r, double x, double z) {
    const double ox = x - std::clamp(x, box.x - box.hx, box.x + box.hx);
    const double oz = z - std::clamp(z, box.z - box.hz, box.z + box.hz);
    return ox * ox + oz * oz <= r * r;
}

bool Within(const ModelBox& box, double x, double z) {
    return std::fabs(x - box.x) <= box.hx && std::fabs(z - box.z) <= box.hz;
}

bool Near(double x, double z, double px, double pz, double reach) {
    const double dx = x - px, dz = z - pz;
    return dx * dx + dz * dz < reach * reach;
}

enum class Fate { Rolling, Received, Lost };

/// What a traced ball came near: how a small difference in the game's physics could end its way
/// otherwise.
struct Closeness {
    std::int32_t corners = 0;
    double holeMargin = 1e9;
    std::vector<double> fieldDepth;
};

double Distance(double x, double z, double px, double pz) {
    const double dx = x - px, dz = z - pz;
    return std::sqrt(dx * dx + dz * dz);
}

/// One physics step of a ball: the pushes of the fields it touched, its move, then what it touches now.
Fate Step(Ball& ball, const ModelSection& s, const ModelRules& rules, const double* fieldX,
          const double* fieldZ, Closeness* close = nullptr) {
    const double dt = rules.fixedStep;
    for (std::size_t f = 0; f < s.fields.size(); ++f)
        if (ball.inside & (1u << f)) {
            ball.vx += s.fields[f].pushX * s.fields[f].force * dt;
            ball.vz += s.fields[f].pushZ * s.fields[f].force * dt;
        }
    if (Move(ball, s.walls, rules.ballRadius, dt) && close) ++close->corners;
    for (const ModelDisc& hole : s.holes) {
        if (Near(ball.x, ball.z, hole.x, hole.z, hole.reach)) return Fate::Lost;
        if (close)
            close->holeMargin =
                std::min(close->holeMargin, Distance(ball.x, ball.z, hole.x, hole.z) - hole.reach);
    }
    if (Touches(s.receiver, rules.ballRadius, ball.x, ball.z)) return Fate::Received;
    if (!Within(s.floor, ball.x, ball.z)) return Fate::Lost;
    ball.inside = 0;
    for (std::size_t f = 0; f < s.fields.size(); ++f)
        if (Near(ball.x, ball.z, fieldX[f], fieldZ[f], s.fields[f].reach)) {
            ball.inside |= 1u << f;
            if (close)
                close->fieldDepth[f] = std::max(
                    close->fieldDepth[f], s.fields[f].reach - Distance(ball.x, ball.z, fieldX[f], fieldZ[f]));
        }
    return Fate::Rolling;
}

Ball Launched(const ModelSection& s, const ModelRules& rules) {
    Ball ball;
    ball.x = s.spawnX;
    ball.z = s.spawnZ;
    ball.vx = s.launchX * rules.ballSpeed;
    ball.vz = s.launchZ * rules.ballSpeed;
    return ball;
}

void Clamp(const ModelRules& rules, double& x, double& z) {
    x = std::clamp(x, rules.clamp.x - rules.clamp.hx, rules.clamp.x + rules.clamp.hx);
    z = std::clamp(z, rules.clamp.z - rules.clamp.hz, rules.clamp.z + rules.clamp.hz);
}

}  // namespace

void DragEnd(const ModelRules& rules, double fromX, double fromZ, double& x, double& z) {
    // The last frame that moves the field is the one before the pointer arrives; the rectangle clamps it.
    const double frames = std::ceil(rules.dragSeconds / rules.frame - 1e-6);
    const double k = (frames - 1.0) * rules.frame / rules.dragSeconds;
    x = fromX + (x - fromX) * k;
    z = fromZ + (z - fromZ) * k;
    Clamp(rules, x, z);
}

ModelPath TracePath(const ModelSection& s, const ModelRules& rules, const std::vector<double>& fieldX,
                    const std::vector<double>& fieldZ, std::vector<double>* trail) {
    ModelPath path;
    Ball ball = Launched(s, rules);
    const auto limit = static_cast<std::int32_t>(rules.sectionSeconds / rules.fixedStep);
    // Balls leave the spawner a whole number of steps apart; each follows the same way, so a ball at step
    // i meets the one launched m periods later where the way at step i − m·spacing comes near step i.
    const auto spacing =
        static_cast<std::int32_t>(std::lround(static_cast<double>(s.period) / rules.fixedStep));
    std::vector<double> xs{ball.x}, zs{ball.z};
    const double touch = 2.0 * rules.ballRadius;
    Closeness close;
    close.fieldDepth.assign(s.fields.size(), 0.0);
    const auto ended = [&](bool received) {
        path.received = received;
        path.corners = close.corners;
        path.holeMargin = close.holeMargin;
        path.fieldGraze = 1e9;
        for (std::size_t f = 0; f < close.fieldDepth.size(); ++f)
            if (close.fieldDepth[f] > 0.0) {
                path.fieldGraze = std::min(path.fieldGraze, close.fieldDepth[f]);
                path.touched |= 1u << f;
            }
        return path;
    };
    for (std::int32_t i = 1; i <= limit; ++i) {
        const Fate fate = Step(ball, s, rules, fieldX.data(), fieldZ.data(), &close);
        path.steps = i;
        if (trail) trail->insert(trail->end(), {ball.x, ball.z});
        if (fate != Fate::Rolling) return ended(fate == Fate::Received);
        for (std::int32_t earlier = i - spacing; earlier >= 0 && spacing > 0; earlier -= spacing)
            if (Near(ball.x, ball.z, xs[static_cast<std::size_t>(earlier)],
                     zs[static_cast<std::size_t>(earlier)], touch)) {
                path.crossesItself = true;
                return ended(false);
            }
        xs.push_back(ball.x);
        zs.push_back(ball.z);
    }
    return ended(false);
}

/// One level run, frame by frame, as the runner plays a solution script.
class ModelPlay::State {
  public:
    State(const std::vector<ModelSection>& sections, const ModelRules& rules,
          const std::vector<ModelMove>& moves, double late, const ModelRun* base)
        : sections_(sections), rules_(rules), moves_(moves), late_(late), base_(base) {
        over_ = sections_.empty();
        if (!over_) Open(0);
        budget_ = rules_.sectionSeconds;
    }

    bool Advance(std::int64_t frames) {
        for (std::int64_t played = 0; !over_ && played < frames; ++played) {
            const double now = static_cast<double>(frame_) * rules_.frame;
            if (now > budget_) {
                over_ = true;
                break;
            }
            Script(frame_);
            accumulator_ += rules_.frame;
            while (accumulator_ + StepSlack >= rules_.fixedStep) {
                accumulator_ -= rules_.fixedStep;
                PhysicsStep(now);
                if (run_.won) {
                    over_ = true;
                    return true;
                }
                budget_ = Opened() + rules_.sectionSeconds;
            }
            Tick();
            ++frame_;
        }
        return over_;
    }

    const ModelRun& Result() const noexcept { return run_; }

  private:
    struct Drag {
        int field = 0;
        std::int64_t downFrame = 0;
        double seconds = 0.5;
        double fromX = 0.0, fromZ = 0.0, toX = 0.0, toZ = 0.0;
    };

    const ModelSection& Active() const { return sections_[static_cast<std::size_t>(section_)]; }
    double Opened() const {
        return section_ == 0 ? 0.0 : run_.completedAt[static_cast<std::size_t>(section_ - 1)];
    }

    void Open(int section) {
        section_ = section;
        balls_.clear();
        timer_ = 0.0f;
        const ModelSection& s = Active();
        fieldX_.assign(s.fields.size(), 0.0);
        fieldZ_.assign(s.fields.size(), 0.0);
        for (std::size_t f = 0; f < s.fields.size(); ++f) {
            fieldX_[f] = s.fields[f].x;
            fieldZ_[f] = s.fields[f].z;
        }
        dragging_ = false;
    }

    /// When a move is due: on time, its script time; late, after its section's opening as in the base run.
    double Due(const ModelMove& move) const {
        if (!base_) return move.t;
        const double baseOpened = move.section == 0 ? 0.0
                                  : static_cast<std::size_t>(move.section - 1) < base_->completedAt.size()
                                      ? base_->completedAt[static_cast<std::size_t>(move.section - 1)]
                                      : Opened();
        return Opened() + (move.t - baseOpened) + late_;
    }

    // Before the frame: the pointer's next position, or the next drag's press.
    void Script(std::int64_t frame) {
        const double elapsed = static_cast<double>(frame - 1) * rules_.frame;
        if (dragging_) {
            const double k = static_cast<double>(frame - drag_.downFrame) * rules_.frame / drag_.seconds;
            if (k >= 1.0) {
                dragging_ = false;  // let go: this frame moves the field no more
                moveTo_ = false;
                return;
            }
            moveTo_ = true;
            moveX_ = drag_.fromX + (drag_.toX - drag_.fromX) * k;
            moveZ_ = drag_.fromZ + (drag_.toZ - drag_.fromZ) * k;
            return;
        }
        moveTo_ = false;
        if (next_ >= moves_.size()) return;
        const ModelMove& move = moves_[next_];
        // A move of a section not open yet waits for it; one of a section already done is skipped.
        if (move.section < section_) {
            ++next_;
            return;
        }
        if (move.section > section_ || Due(move) > elapsed + DueSlack) return;
        ++next_;
        drag_.field = move.field;
        drag_.downFrame = frame;
        drag_.fromX = fieldX_[static_cast<std::size_t>(move.field)];
        drag_.fromZ = fieldZ_[static_cast<std::size_t>(move.field)];
        drag_.toX = move.x;
        drag_.toZ = move.z;
        drag_.seconds = move.seconds;
        dragging_ = true;
    }

    void PhysicsStep(double now) {
        const ModelSection& s = Active();
        const double touch2 = 4.0 * rules_.ballRadius * rules_.ballRadius;
        for (std::size_t i = 0; i < balls_.size();) {
            const Fate fate = Step(balls_[i], s, rules_, fieldX_.data(), fieldZ_.data());
            if (fate == Fate::Rolling) {
                ++i;
                continue;
            }
            balls_.erase(balls_.begin() + static_cast<std::ptrdiff_t>(i));
            if (fate == Fate::Lost) {
                ++run_.lost;
                continue;
            }
            if (++received_ >= s.required) {
                Complete(now);
                return;
            }
        }
        // Balls that touch remove each other.
        for (std::size_t i = 0; i < balls_.size(); ++i)
            for (std::size_t j = i + 1; j < balls_.size(); ++j) {
                const double dx = balls_[i].x - balls_[j].x, dz = balls_[i].z - balls_[j].z;
                if (dx * dx + dz * dz < touch2) {
                    balls_.erase(balls_.begin() + static_cast<std::ptrdiff_t>(j));
                    balls_.erase(balls_.begin() + static_cast<std::ptrdiff_t>(i));
                    run_.lost += 2;
                    --i;
                    break;
                }
            }
    }

    void Complete(double now) {
        run_.completedAt.push_back(now);
        received_ = 0;
        if (section_ + 1 >= static_cast<int>(sections_.size())) {
            run_.won = true;
            return;
        }
        Open(section_ + 1);
    }

    // The frame's updates: the dragged field follows the pointer (then the rectangle clamps it), the
    // spawner's clock runs on the float frame time.
    void Tick() {
        if (moveTo_) {
            double x = moveX_, z = moveZ_;
            Clamp(rules_, x, z);
            fieldX_[static_cast<std::size_t>(drag_.field)] = x;
            fieldZ_[static_cast<std::size_t>(drag_.field)] = z;
        }
        const ModelSection& s = Active();
        timer_ += static_cast<float>(rules_.frame);
        if (timer_ >= s.period) {
            timer_ -= s.period;
            balls_.push_back(Launched(s, rules_));
        }
    }

    const std::vector<ModelSection>& sections_;
    const ModelRules& rules_;
    const std::vector<ModelMove>& moves_;
    double late_;
    const ModelRun* base_;
    ModelRun run_;
    std::int64_t frame_ = 1;
    double budget_ = 0.0;
    bool over_ = false;
    int section_ = 0;
    int received_ = 0;
    std::vector<Ball> balls_;
    std::vector<double> fieldX_, fieldZ_;
    float timer_ = 0.0f;
    double accumulator_ = 0.0;
    std::size_t next_ = 0;
    bool dragging_ = false;
    bool moveTo_ = false;
    double moveX_ = 0.0, moveZ_ = 0.0;
    Drag drag_;
};

ModelPlay::ModelPlay(const std::vector<ModelSection>& sections, const ModelRules& rules,
                     const std::vector<ModelMove>& moves, double late, const ModelRun* base)
    : state_(std::make_unique<State>(sections, rules, moves, late, base)) {}

ModelPlay::~ModelPlay() = default;

bool ModelPlay::Advance(std::int64_t frames) {
    return state_->Advance(frames);
}

const ModelRun& ModelPlay::Result() const noexcept {
    return state_->Result();
}

ModelRun PlayLevel(const std::vector<ModelSection>& sections, const ModelRules& rules,
                   const std::vector<ModelMove>& moves, double late, const ModelRun* base) {
    ModelPlay play(sections, rules, moves, late, base);
    while (!play.Advance(INT64_MAX)) {
    }
    return play.Result();
}

}  // namespace Orrery::Source
