// The runtime's own copy in each deliverable; nothing else lives here.
namespace qv {
extern const char g_szQVRuntimeBuild[];
const char g_szQVRuntimeBuild[] = "qvruntime";
}  // namespace qv
