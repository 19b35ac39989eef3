// The body pile: half unit boxes, half unit spheres, in layers of 10x10 at 1.1 spacing
// (250, 1,000 or 4,000 bodies: the benchmark's argument), dropped onto a static floor and
// stepped 500 times at 0.02 s. Our wrapper (components, transform sync, contact events)
// beside raw Bullet stepping the same bodies with the same settings, in the same run.
// BM_PileRatio runs the two as pairs, alternating which goes first, and reports the
// median of the pairs' ratios: compare that, not single runs. Times are the thread's CPU time.
// The 1,000-body pile also serves the query figure: ten rays a frame while it settles.
// Navigation: baking a small level, and a frame of 20 crowd agents chasing a target.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <memory>
#include <vector>

#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include "platform/core/world.h"
#include "platform/nav/nav.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_scene.h"

namespace {

constexpr int kSteps = 500;
constexpr double kDt = 0.02;
using SteadyClock = std::chrono::steady_clock;

// CPU seconds of this thread (Bullet steps on it): what other processes of a shared
// machine take does not count.
double seconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

glm::vec3 pilePosition(int i) {
    int layer = i / 100, row = (i / 10) % 10, col = i % 10;
    return {(col - 4.5f) * 1.1f, 0.6f + layer * 1.1f, (row - 4.5f) * 1.1f};
}

// Counts contacts, as game components do.
class ContactCounter : public platform::Component {
public:
    int enters = 0;
    void onCollisionEnter(const platform::Collision&) override { ++enters; }
};

struct Figures {
    double seconds = 0, syncIn = 0, simulate = 0, syncOut = 0, events = 0;
};

// The floor and `count` bodies, each with a contact counter when asked.
void buildPile(platform::World& world, int count, bool countContacts) {
    using namespace platform;
    GameObject& floor = world.createObject(world.activeScene(), "Floor");
    floor.transform().setPosition({0, -0.5f, 0});
    floor.addComponent<BoxCollider>()->setSize({100, 1, 100});
    for (int i = 0; i < count; ++i) {
        GameObject& g = world.createObject(world.activeScene(), "Body");
        g.transform().setPosition(pilePosition(i));
        if (i % 2)
            g.addComponent<SphereCollider>();
        else
            g.addComponent<BoxCollider>();
        g.addComponent<Rigidbody>();
        if (countContacts) g.addComponent<ContactCounter>();
    }
}

Figures runOurs(int count) {
    using namespace platform;
    World world;
    buildPile(world, count, true);
    world.step(kDt);  // builds the bodies; not timed
    PhysicsScene& ps = world.activeScene().extension<PhysicsScene>();
    ps.setTiming(true);
    Figures f;
    const double t0 = seconds();
    for (int i = 0; i < kSteps; ++i) {
        world.step(kDt);
        const auto& t = ps.lastStepTimes();
        f.syncIn += t.syncIn;
        f.syncOut += t.syncOut;
        f.simulate += t.simulate;
        f.events += t.events;
    }
    f.seconds = seconds() - t0;
    return f;
}

// Our worlds average the materials of a pair; raw Bullet here does the same.
btScalar averageFriction(const btCollisionObject* a, const btCollisionObject* b) {
    return (a->getFriction() + b->getFriction()) * btScalar(0.5);
}
btScalar averageRestitution(const btCollisionObject* a, const btCollisionObject* b) {
    return (a->getRestitution() + b->getRestitution()) * btScalar(0.5);
}

Figures runRaw(int count) {
    gCalculateCombinedFrictionCallback = &averageFriction;
    gCalculateCombinedRestitutionCallback = &averageRestitution;
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
    world.setGravity({0, -9.81f, 0});
    btBoxShape floorShape({50, 0.5f, 50});
    btRigidBody::btRigidBodyConstructionInfo floorInfo(0, nullptr, &floorShape);
    btRigidBody floorBody(floorInfo);
    floorBody.setWorldTransform(btTransform(btQuaternion::getIdentity(), {0, -0.5f, 0}));
    floorBody.setFriction(0.6f);
    world.addRigidBody(&floorBody);
    btBoxShape box({0.5f, 0.5f, 0.5f});
    btSphereShape sphere(0.5f);
    // The same damping our default angular drag (0.05/s) gives.
    const float angularDamping = 1.0f - static_cast<float>(std::pow(1.0 - 0.05 * kDt, 1.0 / kDt));
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    for (int i = 0; i < count; ++i) {
        btCollisionShape* shape = i % 2 ? static_cast<btCollisionShape*>(&sphere) : &box;
        btVector3 inertia;
        shape->calculateLocalInertia(1, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, shape, inertia);
        auto b = std::make_unique<btRigidBody>(info);
        glm::vec3 p = pilePosition(i);
        b->setWorldTransform(btTransform(btQuaternion::getIdentity(), {p.x, p.y, p.z}));
        b->setFriction(0.6f);
        b->setDamping(0, angularDamping);
        world.addRigidBody(b.get());
        bodies.push_back(std::move(b));
    }
    world.stepSimulation(static_cast<btScalar>(kDt), 0);  // as ours: the first step is not timed
    Figures f;
    const double t0 = seconds();
    for (int i = 0; i < kSteps; ++i) world.stepSimulation(static_cast<btScalar>(kDt), 0);
    f.seconds = seconds() - t0;
    for (auto& b : bodies) world.removeRigidBody(b.get());
    world.removeRigidBody(&floorBody);
    return f;
}

void report(benchmark::State& state, const Figures& f) {
    state.SetIterationTime(f.seconds);
    state.counters["ms_per_step"] = f.seconds * 1000.0 / kSteps;
    const double parts = f.syncIn + f.simulate + f.syncOut + f.events;
    if (parts > 0) {
        // Shares of the physics step (wall clock inside the step).
        state.counters["sync_share_pct"] = 100.0 * (f.syncIn + f.syncOut) / parts;
        state.counters["event_share_pct"] = 100.0 * f.events / parts;
        state.counters["bullet_share_pct"] = 100.0 * f.simulate / parts;
    }
}

void BM_PileRawBullet(benchmark::State& state) {
    for (auto _ : state) report(state, runRaw(static_cast<int>(state.range(0))));
}

void BM_PileOurs(benchmark::State& state) {
    for (auto _ : state) report(state, runOurs(static_cast<int>(state.range(0))));
}

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

// Ours and raw Bullet as a pair per iteration, so each ratio sees one machine load; the
// figure is the median over the pairs. A pair of smaller piles runs each side several
// times over (4 at 250 bodies), so that every pair lasts about as long.
void BM_PileRatio(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const int repeats = std::max(1, 1000 / count);
    auto repeated = [repeats](Figures (*run)(int), int n) {
        Figures sum;
        for (int k = 0; k < repeats; ++k) {
            const Figures f = run(n);
            sum.seconds += f.seconds / repeats;
            sum.syncIn += f.syncIn, sum.simulate += f.simulate, sum.syncOut += f.syncOut,
                sum.events += f.events;
        }
        return sum;
    };
    std::vector<double> ratios, rawMs, oursMs, eventShare;
    int n = 0;
    for (auto _ : state) {
        // Alternate which runs first, so neither always inherits the other's caches.
        Figures r, o;
        if (n++ % 2 == 0) {
            r = repeated(runRaw, count);
            o = repeated(runOurs, count);
        } else {
            o = repeated(runOurs, count);
            r = repeated(runRaw, count);
        }
        ratios.push_back(o.seconds / r.seconds);
        rawMs.push_back(r.seconds * 1000.0 / kSteps);
        oursMs.push_back(o.seconds * 1000.0 / kSteps);
        const double parts = o.syncIn + o.simulate + o.syncOut + o.events;
        eventShare.push_back(parts > 0 ? 100.0 * o.events / parts : 0);
        state.SetIterationTime(r.seconds + o.seconds);
    }
    state.counters["ours_over_raw_median"] = median(ratios);
    state.counters["ours_over_raw_min"] = *std::min_element(ratios.begin(), ratios.end());
    state.counters["ours_over_raw_max"] = *std::max_element(ratios.begin(), ratios.end());
    state.counters["raw_ms_per_step"] = median(rawMs);
    state.counters["ours_ms_per_step"] = median(oursMs);
    state.counters["event_share_pct"] = median(eventShare);
}

// CPU seconds of this thread: a shared machine's load does not count.
double threadSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// Ten short rays a frame at the 1,000-body pile while it falls and settles, cast from a
// component's update as game code casts them (interaction rays, sight lines, weapons).
// The figure is the thread CPU time spent inside the queries: us_per_query.
class Prober : public platform::Component {
public:
    int raysPerFrame = 10;
    double querySeconds = 0;
    long queries = 0;
    long hits = 0;

protected:
    void update() override {
        const double t0 = threadSeconds();
        for (int i = 0; i < raysPerFrame; ++i) {
            // Eight metres from the pile's side toward it, as a weapon or a sight line:
            // the first body in the way, or nothing where the pile is lower.
            const float y = 0.5f + static_cast<float>((i * 7 + frame_) % 12);
            const float z = static_cast<float>((i * 3 + frame_) % 9) - 4.0f;
            if (platform::Physics::raycast({-12, y, z}, {1, 0, 0}, 8.0f)) ++hits;
        }
        querySeconds += threadSeconds() - t0;
        queries += raysPerFrame;
        ++frame_;
    }

private:
    int frame_ = 0;
};

void BM_PileQueries(benchmark::State& state) {
    using namespace platform;
    for (auto _ : state) {
        World world;
        buildPile(world, 1000, false);
        Prober& prober = *world.createObject(world.activeScene(), "Prober").addComponent<Prober>();
        prober.raysPerFrame = static_cast<int>(state.range(0));
        world.step(1.0 / 60.0);  // builds the bodies; not counted
        prober.querySeconds = 0;
        prober.queries = 0;
        const double t0 = threadSeconds();
        for (int i = 0; i < 120; ++i) world.step(1.0 / 60.0);
        const double frameSeconds = threadSeconds() - t0;
        state.SetIterationTime(prober.querySeconds);
        state.counters["us_per_query"] = prober.querySeconds * 1e6 / static_cast<double>(prober.queries);
        state.counters["ms_per_frame"] = frameSeconds * 1000.0 / 120.0;
        state.counters["hit_share"] = static_cast<double>(prober.hits) / static_cast<double>(prober.queries);
        benchmark::DoNotOptimize(prober.hits);
    }
}

// A small level of a few hundred triangles: a floor and 24 boxes.
void BM_NavBakeSmallLevel(benchmark::State& state) {
    using namespace platform;
    World world;
    GameObject& floor = world.createObject(world.activeScene(), "Floor");
    floor.transform().setPosition({0, -0.5f, 0});
    floor.addComponent<BoxCollider>()->setSize({40, 1, 40});
    for (int i = 0; i < 24; ++i) {
        GameObject& g = world.createObject(world.activeScene(), "Crate");
        g.transform().setPosition({(i % 6) * 6.0f - 15, 1, (i / 6) * 8.0f - 12});
        g.transform().setRotation(math::euler(0, 15.0f * i, 0));
        g.addComponent<BoxCollider>()->setSize({2, 2, 3});
    }
    NavMesh& nm = world.activeScene().extension<NavMesh>();
    for (auto _ : state) {
        auto t0 = SteadyClock::now();
        bool ok = nm.bake({});
        state.SetIterationTime(std::chrono::duration<double>(SteadyClock::now() - t0).count());
        benchmark::DoNotOptimize(ok);
    }
    state.counters["triangles"] = nm.sourceTriangleCount();
    state.counters["polygons"] = nm.polygonCount();
}

// Sets its agent's destination to the target every frame, as a chasing enemy does.
class Chaser : public platform::Component {
public:
    const glm::vec3* target = nullptr;

protected:
    void update() override { getComponent<platform::NavMeshAgent>()->setDestination(*target); }
};

// A level-sized navmesh (a 100 x 100 floor with 64 crates and four long walls) and 20
// chasers after a target that walks a circle of radius 30 at 4 units/s. One iteration is
// one whole 1/60 s frame: the chasers' updates (destinations) and the crowd step.
void BM_NavCrowdChase(benchmark::State& state) {
    using namespace platform;
    World world;
    auto box = [&](glm::vec3 at, glm::vec3 size, float yaw) {
        GameObject& g = world.createObject(world.activeScene(), "Block");
        g.transform().setPosition(at);
        g.transform().setRotation(math::euler(0, yaw, 0));
        g.addComponent<BoxCollider>()->setSize(size);
    };
    box({0, -0.5f, 0}, {100, 1, 100}, 0);
    for (int i = 0; i < 64; ++i)
        box({(i % 8) * 11.0f - 38.5f, 1, (i / 8) * 11.0f - 38.5f}, {2, 2, 3}, 20.0f * i);
    for (int w = 0; w < 4; ++w)
        box({w % 2 ? 20.0f : -20.0f, 1, w < 2 ? 12.0f : -12.0f}, {1, 2, 18}, 90.0f * w);
    world.createObject(world.activeScene(), "Nav").addComponent<NavMeshSurface>();
    world.step(1.0 / 60);
    NavMesh* nm = NavMesh::of(world.activeScene());
    if (!nm) {
        state.SkipWithError("the level did not bake");
        return;
    }
    glm::vec3 target{30, 0, 0};
    for (int i = 0; i < 20; ++i) {
        GameObject& g = world.createObject(world.activeScene(), "Enemy");
        g.transform().setPosition({(i % 5) * 9.0f - 18, 0, (i / 5) * 9.0f - 40});
        g.addComponent<NavMeshAgent>()->stoppingDistance = 1.5f;
        g.addComponent<Chaser>()->target = &target;
    }
    double angle = 0;
    auto frame = [&] {
        angle += 4.0 / 30 / 60;  // 4 units/s along the circle
        target = {30 * std::cos(angle), 0, 30 * std::sin(angle)};
        world.step(1.0 / 60);
    };
    for (int i = 0; i < 60; ++i) frame();  // joined, first paths planned
    const auto searched = nm->pathsPlanned();
    long frames = 0;
    for (auto _ : state) {
        frame();
        ++frames;
    }
    state.counters["agents"] = 20;
    state.counters["polygons"] = nm->polygonCount();
    state.counters["searches_per_frame"] =
        static_cast<double>(nm->pathsPlanned() - searched) / static_cast<double>(frames);
}

}  // namespace

BENCHMARK(BM_PileRawBullet)->Arg(1000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PileOurs)->Arg(1000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
// Five pairs at each size (the median of five).
BENCHMARK(BM_PileRatio)
    ->ArgName("bodies")
    ->Arg(250)
    ->Arg(1000)
    ->Arg(4000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK(BM_PileQueries)->Arg(10)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_NavBakeSmallLevel)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_NavCrowdChase)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
