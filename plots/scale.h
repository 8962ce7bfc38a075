#pragma once

namespace plots {

// Where a value of the data lands on the picture along one axis: linearly or by its
// logarithm, the value `low` at pixel `from` and `high` at pixel `to`.
class Scale {
  public:
    static Scale linear(double low, double high, double from, double to);
    // `low` and `high` positive.
    static Scale logarithmic(double low, double high, double from, double to);

    double operator()(double value) const;
    double from() const { return from_; }
    double to() const { return to_; }

  private:
    Scale(bool logarithmic, double low, double high, double from, double to);

    bool logarithmic_;
    double low_;
    double high_;
    double from_;
    double to_;
};

}  // namespace plots
