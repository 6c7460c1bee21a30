#include "document/document_snapshot.h"

bool DocumentSnapshot::sameAs(const DocumentSnapshot& other) const {
    return ListIsData == other.ListIsData && ListIsLength == other.ListIsLength &&
           samePoints(points, other.points) && curves.sameAs(other.curves);
}
