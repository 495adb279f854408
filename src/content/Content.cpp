// Content loading lands here.
namespace vantor {}
